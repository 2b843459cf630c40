#include "game/windows/ui_item_contrast.hpp"

#include "engine/core/clock.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/ui/ui_manager.hpp"

void UI_ItemContrast::init(std::shared_ptr<TreasuresData>, int _uid, bool) {
  isShow = true;
  ++openCount;
  uid = _uid;
  GameManager::gameState = GameState::Pause;
  eng::Clock::timeScale = 0;
}

void UI_ItemContrast::Destroy() {
  isShow = false;
  eng::Clock::timeScale = 1;
  GameManager::gameState = GameState::Run;
  GameInput::RemoveKeyFastEvent(GameInput::interactKey());
  WindowBase::Destroy();
}

void UI_ItemContrast::CloseShown() {
  if (const WindowTable::Entry* e = UIManager::windows.Find("UI_ItemContrast"))
    if (auto* w = dynamic_cast<UI_ItemContrast*>(e->window.Get())) {
      w->Destroy();
      return;
    }
  isShow = false;
}
