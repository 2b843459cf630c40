#include "game/windows/ui_game_over.hpp"

#include "game/framework/game_manager.hpp"

void UI_GameOver::init() {
  WindowBase::init();
  ++openCount;
  GameManager::gameState = GameState::gameOver;
}

void UI_GameOver::Destroy() {
  GameManager::gameState = GameState::Run;
  WindowBase::Destroy();
}
