/*
 * Opens sample windows and floating tips from keys polled in each frame. The first frame binds the
 * UI manager if its tip parent is not alive yet; later frames act on at most one key, and on none
 * while the message box is showing.
 */
#include "game/devtools/window_demo_keys.hpp"

#include "engine/input/key_code.hpp"
#include "engine/input/keys.hpp"
#include "game/config/cfg_text.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_talent_tree.hpp"
#include "game/windows/ui_tips_window.hpp"

void WindowDemoKeys::OnFirstFrame() {
  if (!UIManager::floatTipspPrent.IsAlive()) UIManager::init();
}

void WindowDemoKeys::OnFrame() {
  // Developer keys read the keyboard directly; the game's own keys go through GameInput.
  if (UI_TipsWindow::isShow) return;
  if (eng::Keys::IsDown(eng::KeyCode::F1)) {
    UI_TipsWindow::Show(CFG_Text::GetText(60010), CFG_Text::GetText(63), "", "", nullptr, nullptr);
  } else if (eng::Keys::IsDown(eng::KeyCode::F2)) {
    // The callbacks capture nothing and look their text up when called, so they do not depend on
    // this component still existing.
    UI_TipsWindow::Show(
        CFG_Text::GetText(60011), CFG_Text::GetText(63), CFG_Text::GetText(21), CFG_Text::GetText(22),
        [] { UIManager::FloatTips(CFG_Text::GetText(60012)); }, [] { UIManager::FloatTips(CFG_Text::GetText(60013)); });
  } else if (eng::Keys::IsDown(eng::KeyCode::F3)) {
    for (int id : {60012, 60013, 60014}) UIManager::FloatTips(CFG_Text::GetText(id));
  } else if (eng::Keys::IsDown(eng::KeyCode::T)) {
    UIManager::AddWindow<UI_TalentTree>("UI_TalentTree", UILayers::WINDOW_LAYER, true);
  }
}
