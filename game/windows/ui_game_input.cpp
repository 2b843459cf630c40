#include "game/windows/ui_game_input.hpp"

void UI_GameInput::init() { isInit = true; }
