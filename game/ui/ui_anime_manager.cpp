#include "game/ui/ui_anime_manager.hpp"

void UIAnimeManager::Update(float) {}
