/*
 * Runs the pause window's row of system buttons by click and by key. OnCreate collects the buttons
 * and gives them click callbacks, while OnFrame steps the cursor and reads accept. Both routes end
 * in OnDown, which picks the action by the button's object name and, except for the settings,
 * hands it to a confirm box as a callback. Those callbacks restart the clock before they leave,
 * and the way to the title or out of the game goes through a save unless an enemy was near at the
 * press.
 */
#include "game/windows/ui_system_btns.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/keys.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_requests.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/framework/string_tools.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "game/windows/ui_seting.hpp"
#include "game/windows/ui_tips_window.hpp"

namespace {

// Shown when leaving cannot save: a slot is loading or the scene is changing.
constexpr int kSaveRefusedText = 50012;

void Confirm(const std::string& text, std::function<void()> action) {
  UI_TipsWindow::Show(text, CFG_Text::GetText(63), CFG_Text::GetText(21), CFG_Text::GetText(22), std::move(action),
                      nullptr, "", nullptr);
}

// The save before leaving; refused during a load or a scene change, which drops `then`.
void SaveThen(const char* what, std::function<void()> then) {
  // The callback is moved into the request; on a refusal nothing here runs it, and the player gets
  // a message instead.
  if (GameRequests::SaveGameThen(0, std::move(then))) return;
  eng::Log(std::string("UI_SystemBtns: \"") + what + "\" cannot save now (a load or a scene change); staying");
  UIManager::FloatTips(CFG_Text::GetText(kSaveRefusedText));
}

// The pause window is the window on top and nothing above it takes keys.
bool PauseOnTop() {
  // Empty is tested before Last is asked for, and KeysTaken also covers the frame in which the
  // settings closed, so that press does not reach the row.
  if (UI_TipsWindow::isShow || UI_Seting::KeysTaken() || UIManager::windows.Empty()) return false;
  const WindowTable::Entry* last = UIManager::windows.Last();
  return last && dynamic_cast<UI_ItemContrast*>(last->window.Get()) != nullptr;
}

}  // namespace

void UI_SystemBtns::OnCreate() {
  eng::Transform& self = sceneObject()->transform;
  buttonList.clear();
  // One cursor, four trailing children and at least one button make six; with 9 children the loop
  // below takes children 1 to 4.
  if (self.childCount() < 6) {
    eng::LogError("UI_SystemBtns: \"" + sceneObject()->name + "\" has " + std::to_string(self.childCount()) +
                  " children; the buttons lie between the cursor (child 0) and the last four, so there are none");
    return;
  }
  if (!select) select = self.GetChild(0)->sceneObject();
  // A handle rather than a plain pointer, so a click after the component is gone finds null and
  // does nothing.
  const eng::Ref<UI_SystemBtns> ref(this);
  for (int i = 1; i < self.childCount() - 4; ++i) {
    eng::SceneObject* button = self.GetChild(i)->sceneObject();
    const std::string name = button->name;
    const int at = static_cast<int>(buttonList.size());
    if (UIEventListener* listener = UIEventListener::Get(button))
      listener->onClick = [ref, at, name] {
        if (UI_SystemBtns* b = ref.Get()) {
          b->Select(at);
          b->OnDown(name);
        }
      };
    buttonList.emplace_back(button);
  }
  Select(0);
}

void UI_SystemBtns::Select(int i) {
  if (i < 0 || i >= static_cast<int>(buttonList.size())) return;
  index = i;
  eng::SceneObject* cursor = select.Get();
  eng::SceneObject* button = buttonList[static_cast<std::size_t>(i)].Get();
  if (cursor && button) cursor->transform.SetPosition(button->transform.position());
}

void UI_SystemBtns::OnFrame() {
  if (buttonList.empty() || !GameInput::IsReady() || !PauseOnTop()) return;
  const GameInput::KeyArray& move = GameInput::moveKey();
  const int count = static_cast<int>(buttonList.size());
  // Element 3 of the move binding is left and element 1 is right; the size checks keep a shorter
  // binding from being read past its end, and the arrow keys work regardless.
  const bool left =
      (move.size() > 3 && GameInput::GetSingleKeyDown(move[3])) || GameInput::GetSingleKeyDown(eng::KeyCode::LeftArrow);
  const bool right = (move.size() > 1 && GameInput::GetSingleKeyDown(move[1])) ||
                     GameInput::GetSingleKeyDown(eng::KeyCode::RightArrow);
  // Left and right pressed together cancel out.
  if (left != right) {
    AudioManager::PlayEffect("点击", false, 1);
    // Adding count - 1 steps left without going negative: with 4 buttons, index 0 goes to 3.
    Select((index + (right ? 1 : count - 1)) % count);
  }
  if (GameInput::GetKeyDown(GameInput::acceptKey()) || eng::Keys::IsDown(eng::KeyCode::Return) ||
      eng::Keys::IsDown(eng::KeyCode::KeypadEnter)) {
    // Swallowed before OnDown, so that a box or window opened there does not take the same press
    // as its own accept.
    GameInput::SetState(GameInput::acceptKey(), GameInput::kSwallowed);
    if (eng::SceneObject* button = buttonList[static_cast<std::size_t>(index)].Get()) OnDown(button->name);
  }
}

std::string UI_SystemBtns::Warning(bool isBattle) {
  if (!isBattle) return CFG_Text::GetText(50006);
  const std::string since = StringTools::GetTimeStr(eng::Clock::time - GameRequests::LastSaveTime(), true);
  return StringTools::SetColor(CFG_Text::GetText(50007), "FF0000") + "\n\n" +
         StringTools::Format(CFG_Text::GetText(50011), {since});
}

// Static, so the callback that runs after the save can call it without an instance of the row.
void UI_SystemBtns::ToTitle() {
  SceneLoader::SceneChange("Login", false, 1, nullptr);
  BattleManager::GmmeOver();
}

void UI_SystemBtns::OnDown(const std::string& keyName) {
  // Decided at the press, not when the box is confirmed.
  const bool isBattle = UI_Seting::IsEnemyNear();
  const std::string warning = Warning(isBattle);
  // The callbacks below capture nothing but the isBattle value, so they do not depend on this
  // component still existing when the box is confirmed.
  if (keyName == "Reset") {
    Confirm(CFG_Text::GetText(50010), [] {
      eng::Clock::timeScale = 1;
      BattleManager::GmmeOver();
      UIManager::CloseLastWindow(false);
      // Read on confirming: with entries in treasureBagDic the new run starts in
      // "Level_Chaos_ResetArea", with none in "Level_1".
      const bool carried = !FusionSaveData::body->treasureBagDic.empty();
      SceneLoader::SceneChange(carried ? "Level_Chaos_ResetArea" : "Level_1", false, 1, nullptr);
    });
  } else if (keyName == "Option") {
    UIManager::AddWindow<UI_Seting>("UI_Seting", UILayers::FLOAT_LAYER, true);
  } else if (keyName == "Title") {
    Confirm(CFG_Text::GetText(50009) + "\n" + warning, [isBattle] {
      eng::Clock::timeScale = 1;
      UIManager::CloseLastWindow(false);
      if (isBattle)
        ToTitle();
      else
        SaveThen("Title", [] { ToTitle(); });
    });
  } else if (keyName == "Quit") {
    Confirm(CFG_Text::GetText(50008) + "\n" + warning, [isBattle] {
      eng::Clock::timeScale = 1;
      if (isBattle)
        GameRequests::Quit();
      else
        SaveThen("Quit", [] { GameRequests::Quit(); });
    });
  }
}
