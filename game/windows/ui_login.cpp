/*
 * Drives the title screen as a small state machine polled once a frame. UpView collects the
 * visible buttons into `buttonList` and hooks their clicks; OnFrame then either waits on an open
 * window, waits at the prompt, or moves `index` through that list and fires the entry. Clicks and
 * the accept key both end in Action, which picks the deed by the button's object name. The flags
 * `isShow` and `windowWasOpen_` carry the state between frames, and the early returns in OnFrame
 * keep one press from serving two states.
 */
#include "game/windows/ui_login.hpp"

#include <chrono>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pointer.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/game_requests.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/framework/system_save.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/ui/find_button.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/input_hints.hpp"
#include "game/windows/ui_select_save_slot.hpp"
#include "game/windows/ui_seting.hpp"
#include "game/windows/ui_studio_logo.hpp"
#include "game/windows/ui_tips_window.hpp"
#include "game/windows/ui_title_notes.hpp"

namespace {

// Read as the program loads, so the title can tell how long the cold start took.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// Falls back to slot 0 while the system save is not loaded, so callers need no check of their own.
int Slot() { return SystemSave::body ? SystemSave::body->selectSaveDataIndex : 0; }

// False for a slot without a record as well as for one saved outside battle.
bool SlotSavedInBattle() {
  auto record = SystemSave::GetSaveData(Slot());
  return record && record->isBattle;
}

bool IsChinese() { return CFG_Text::languages() == CFG_Text::Languages::CN; }

}  // namespace

UI_Login* UI_Login::Find() { return eng::Scene::FindFirst<UI_Login>(); }

void UI_Login::OnFirstFrame() {
  AudioManager::PlayBGM("主题曲", false, 2);
  UpView();
  // The flag is static, so coming back to the title later does not log a figure that would include
  // play time.
  if (!startLogged) {
    startLogged = true;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
    char text[96];
    std::snprintf(text, sizeof text, "UI_Login: the title's first frame, %.2f s after the program started", seconds);
    eng::Log(text);
  }
}

// Sets both prompts each time, so after a change of language the other one goes away.
void UI_Login::ShowStartTips() {
  UIProcessing::SetActive(sceneObject(), "TitleStartTips_CN", IsChinese());
  UIProcessing::SetActive(sceneObject(), "TitleStartTips_EN", !IsChinese());
}

void UI_Login::UpView() {
  // The list is rebuilt from nothing, because "Load" may appear or vanish when the slot changes.
  buttonList.clear();
  if (eng::SceneObject* g = grid.Get()) {
    for (int i = 0; i < g->transform.childCount(); ++i) {
      eng::Transform* child = g->transform.GetChild(i);
      eng::SceneObject* button = child->sceneObject();
      // Must come before the activity test below: a hidden "Load" is then left out of the list,
      // and the keys cannot reach it.
      if (button->name == "Load") button->SetActive(SlotSavedInBattle());
      if (!button->IsActiveSelf()) continue;
      const std::string name = button->name;
      // Assigned rather than added, so running UpView again leaves one handler per button. The
      // name is captured by value since the local ends with this pass.
      UIEventListener::Get(button)->onClick = [this, name] { Action(name); };
      buttonList.push_back(child);
    }
    RefreshSlotLabel();
  } else {
    eng::LogError("UI_Login: no grid of menu buttons");
  }
  // The save-slot window calls this with the menu open, and the prompt must not come back over it.
  if (!isShow) ShowStartTips();
  UIProcessing::SetActive(sceneObject(), "Root/UpdateTips", false);

  if (SystemSave::body) {
    auto& body = *SystemSave::body;
    if (!body.useDic)
      body.useDic = std::make_shared<eng::Dictionary<std::int32_t, std::shared_ptr<SystemSave::UseData>>>();
    // Gives the selected slot its entry before the delayed save below runs, so that save already
    // holds it. An existing entry is kept.
    if (!body.useDic->ContainsKey(body.selectSaveDataIndex))
      body.useDic->Add(body.selectSaveDataIndex, std::make_shared<SystemSave::UseData>());
  }
  GameManager::DelayByKeyAction(
      "SystemSave.SaveSystem", 0.1f, [] { SystemSave::SaveSystemAuto(); }, 1, false);
  // Comes last because the old `index` may lie outside the new list, and the cursor needs the new
  // buttons' positions.
  Select(0);
}

void UI_Login::RefreshSlotLabel() {
  eng::SceneObject* g = grid.Get();
  eng::Transform* button = g ? g->transform.Find("SaveSlect") : nullptr;
  auto* label = button ? button->sceneObject()->GetInChildren<eng::UiLabel>(true) : nullptr;
  if (!label) return;
  const int slot = Slot();
  // A slot without a matching entry in LV_NAME gets no mark; with 5 names, slots 0 to 4 have one.
  const std::string mark = slot >= 0 && slot < static_cast<int>(TreasuresData::LV_NAME.size())
                               ? TreasuresData::LV_NAME[static_cast<std::size_t>(slot)]
                               : "";
  label->SetText(CFG_Text::GetText(301) + mark);
}

void UI_Login::Select(int i) {
  // Also covers an empty menu: `index` and the cursor then stay as they were.
  if (i < 0 || i >= static_cast<int>(buttonList.size())) return;
  index = i;
  eng::SceneObject* cursor = select.Get();
  if (!cursor) return;
  const eng::Vec3 own = cursor->transform.position();
  const eng::Vec3 target = buttonList[static_cast<std::size_t>(i)]->position();
  // Takes just the height from the button; x and z stay the cursor's own, so buttons of different
  // widths do not shift it sideways.
  cursor->transform.SetPosition(eng::Vec3(own.x, target.y, own.z));
}

// The order of the tests matters: an open window comes first, then the prompt, then the menu, and
// each of the first two returns before the next can read the same press.
void UI_Login::OnFrame() {
  if (!GameInput::IsReady()) return;  // the keys come with the scene's start-up
  if (UIManager::windowCount > 0) {
    windowWasOpen_ = true;
    CloseNoticeByKey();
    return;
  }
  // The key that closed a window last frame must not also act on the menu.
  const bool afterWindow = windowWasOpen_;
  windowWasOpen_ = false;
  // The notice is gone; the pooled box may come back as another window's box, which is not ours.
  notice_ = nullptr;
  if (!isShow) {
    if (UI_StudioLogo::ShowingOrSkipped()) return;  // that press skipped the logo
    // Read before the keys and kept, because it also chooses the hint: if a tap and a key fall in
    // one frame, the tap's text is shown.
    const bool tapped = eng::Pointer::IsPressed();
    if (!eng::Keys::AnyDown() && !tapped) return;
    // The notice says what comes next with what was just pressed: a tap, or the keys or pad.
    const std::string hint =
        tapped ? CFG_Text::GetText(40003)
               : InputHints::Fill(CFG_Text::GetText(40002),
                                  GameInput::isJoycon() ? InputHints::Device::Pad : InputHints::Device::Keys);
    UI_TipsWindow::Show(hint, CFG_Text::GetText(63), CFG_Text::GetText(21), "", nullptr, nullptr, "", nullptr);
    // Taken right after Show, while the last shown box is still this notice. CloseNoticeByKey
    // compares against it later.
    notice_ = UI_TipsWindow::lastShow;
    UIProcessing::SetActive(sceneObject(), "TitleStartTips_CN", false);
    UIProcessing::SetActive(sceneObject(), "TitleStartTips_EN", false);
    UIProcessing::SetActive(sceneObject(), "Root", true);
    isShow = true;
    UIProcessing::SetActive(sceneObject(), "Root/Logo_CN", IsChinese());
    UIProcessing::SetActive(sceneObject(), "Root/Logo_EN", !IsChinese());
    Select(0);
    // Ends the frame here, so the press that opened the menu does not also press its first button.
    return;
  }
  if (GameInput::GetKeyDown(GameInput::cancelKey()) || eng::Keys::IsDown(eng::KeyCode::Escape)) {
    isShow = false;
    ShowStartTips();
    UIProcessing::SetActive(sceneObject(), "Root", false);
    return;
  }
  if (UIHelper::FindButton::Find(buttonList, index, 0, -1, false)) {
    AudioManager::PlayEffect("点击", false, 1);
    // Uses `index` as it stands after the search, to bring the cursor level with it.
    Select(index);
  }
  if (!afterWindow && GameInput::GetKeyDown(GameInput::acceptKey()) && index >= 0 &&
      index < static_cast<int>(buttonList.size()))
    Action(buttonList[static_cast<std::size_t>(index)]->sceneObject()->name);
}

void UI_Login::CloseNoticeByKey() {
  UI_TipsWindow* box = notice_.Get();
  // Acts just while the remembered notice is still the box on show and not already closing;
  // another window's box is left to its owner.
  if (!box || !UI_TipsWindow::isShow || UI_TipsWindow::lastShow.Get() != box || box->IsClosing() || !box->isShow)
    return;
  if (!GameInput::GetKeyDown(GameInput::acceptKey()) && !eng::Keys::IsDown(eng::KeyCode::Return)) return;
  // Marked before the box closes, so the same accept press is not taken up by something else. For
  // the frame after, `windowWasOpen_` does that job.
  GameInput::SetState(GameInput::acceptKey(), GameInput::kSwallowed);
  box->Destroy();
}

// The names are those of the grid's child objects, so renaming one there cuts it off from its
// action. An unknown name plays the click and does nothing else.
void UI_Login::Action(const std::string& name) {
  AudioManager::PlayEffect("点击", false, 1);
  if (name == "Load") {
    GameRequests::LoadGame(false, 0);
  } else if (name == "Start") {
    // A record, in battle or not, starts through LoadGame with true where "Load" passes false;
    // without one the scene "Level_0" is loaded directly.
    if (SystemSave::GetSaveData(Slot()))
      GameRequests::LoadGame(true, 0);
    else
      SceneLoader::SceneChange("Level_0", false, 1, nullptr);
  } else if (name == "SaveSlect") {
    UIManager::AddWindow<UI_SelectSaveSlot>("UI_SelectSaveSlot", UILayers::WINDOW_LAYER, true);
  } else if (name == "Seting") {
    UIManager::AddWindow<UI_Seting>("UI_Seting", UILayers::WINDOW_LAYER, true);
  } else if (name == "Quit") {
    GameRequests::Quit();
  } else if (name == "Notes") {
    if (UI_TitleNotes* notes = UI_TitleNotes::InScene()) notes->Toggle();
  }
}
