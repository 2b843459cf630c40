#include "game/windows/ui_mini_map.hpp"

UI_MiniMap* UI_MiniMap::instance() { return nullptr; }

void UI_MiniMap::UpIcon() {}
