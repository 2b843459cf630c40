/*
 * Turns touches on on-screen buttons into presses and releases of GameInput's virtual keys, and
 * shows or hides those buttons to suit the device in use. init attaches listeners to buttons found
 * by path; a press then notes its binding in pressed, sets the key down and queues the hold step.
 * ChangeType picks the button set and lets go of what is still held, as OnDisabled does.
 * Separately, a per-frame hook keeps the last device used in static state and adjusts the panel
 * that current points to, so a panel follows the device only after its init.
 */
#include "game/windows/ui_game_input.hpp"

#include <algorithm>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/axes.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/touches.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/player_controller.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_manager.hpp"
#include "game/ui/ui_event_listener.hpp"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace {

#if defined(__ANDROID__)
constexpr bool kBuiltForPhone = true;
#elif defined(__APPLE__)
constexpr bool kBuiltForPhone = TARGET_OS_IPHONE != 0;
#else
constexpr bool kBuiltForPhone = false;
#endif

// The panel set up last, whose look WatchDevices keeps; none once it is gone.
eng::Ref<UI_GameInput> current;

constexpr const char* kDropPath = "BattleBtns/ActionBtns/Down";
constexpr eng::Vec2 kCancelBesideAccept{-476, 34};
constexpr eng::Vec2 kCancelAlone{-72, 16.4f};

// The short name: the text after the last "/" (a backslash counts as one).
std::string ShortName(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::size_t at = path.rfind('/');
  return at == std::string::npos ? path : path.substr(at + 1);
}

eng::KeyCode FirstCode(const GameInput::KeyArray& keys) { return keys.empty() ? eng::KeyCode::None : keys[0]; }

bool IsMouseButton(eng::KeyCode code) { return code >= eng::KeyCode::Mouse0 && code <= eng::KeyCode::Mouse4; }

// AnyDown spares the walk over the key codes on frames without a key. Mouse buttons are left out,
// so a click alone is not keyboard use, while an axis counts as soon as it reads anything but
// exactly 0.
bool KeyOrPadUsed() {
  if (eng::Keys::AnyDown())
    for (const auto& entry : eng::AllKeyCodes())
      if (!IsMouseButton(entry.code) && eng::Keys::IsDown(entry.code)) return true;
  for (std::string_view axis : {eng::Axes::kHorizontal, eng::Axes::kVertical, eng::Axes::k6thAxis, eng::Axes::k7thAxis,
                                eng::Axes::kPs4_8thAxis})
    if (eng::Axes::Get(axis) != 0) return true;
  return false;
}

}  // namespace

bool UI_GameInput::isPhone = kBuiltForPhone;

void UI_GameInput::ResetDeviceForTests() {
  isPhone = kBuiltForPhone;
  lastInput = LastInput::None;
}

void UI_GameInput::init() {
  // The hook is static and is added once for the whole process, however many panels are set up;
  // WatchDevices reaches the latest one through current.
  static bool watching = false;
  if (!watching) {
    watching = true;
    eng::World::AddPhaseHook(eng::FramePhase::Input, &UI_GameInput::WatchDevices);
  }
  current = this;
  OnUpdateFunc(true);
  // Emptied first because initKey keeps an existing entry of the same short name, which would
  // leave a second init with the old objects.
  btnDic.clear();
  initKey("UIBtns/CancelBtn", &GameInput::cancelKey);
  initKey("UIBtns/AcceptBtn", &GameInput::acceptKey);
  initKey("BattleBtns/ActionBtns/AttackBtn", &GameInput::attackKey);
  initKey("BattleBtns/ActionBtns/Suriken", &GameInput::shotKey);
  initKey("BattleBtns/ActionBtns/Jump", &GameInput::jumpKey);
  initKey("BattleBtns/ActionBtns/Dash", &GameInput::dashKey);
  initKey(kDropPath, &GameInput::dashKey);
  initKey("BattleBtns/ActionBtns/Interactive", &GameInput::interactKey);
  initKey("BattleBtns/ActionBtns/Extract", &GameInput::extractKey);
  initKey("BattleBtns/SkillBtns/Muji", &GameInput::mujutsuKey);
  initKey("BattleBtns/SkillBtns/Ninjustsu", &GameInput::ninjutshKey);
  HideBtn("Interactive");
  HideBtn("Extract");
  for (auto [path, id] : {std::pair{"UIBtns/AcceptBtn/Text", 21}, std::pair{"UIBtns/CancelBtn/Text", 22}})
    if (eng::Transform* t = Panel().transform.Find(path))
      if (auto* label = t->sceneObject()->Get<eng::UiLabel>()) label->SetText(CFG_Text::GetText(id));
  isInit = true;
  ChangeType(-1);
}

// keys is a getter and not a list of codes: the listeners call it at the press, the hold and the
// release, so they use what the binding holds at that moment.
void UI_GameInput::initKey(const std::string& path, KeyGetter keys) {
  eng::Transform* t = Panel().transform.Find(path);
  if (!t) {
    eng::LogError("UI_GameInput: no button \"" + path + "\"");
    return;
  }
  const std::string name = ShortName(path);
  if (!GetBtn(name)) btnDic.emplace_back(name, eng::Ref<eng::SceneObject>(t->sceneObject()));
  UIEventListener* listener = UIEventListener::Get(t->sceneObject());
  // The drop attack is called directly on the press and writes no virtual key, so there is nothing
  // to hold, to enter in pressed or to release.
  if (path == kDropPath) {
    listener->onDown = [] {
      if (PlayerController* player = PlayerController::instance()) player->DropAttack();
    };
    listener->onUp = nullptr;
    return;
  }
  // A Ref and not a bare pointer, since the listener may outlive the panel; the key is still set
  // and released then, only the pressed list is skipped.
  const eng::Ref<UI_GameInput> self(this);
  listener->onDown = [self, keys] {
    const GameInput::KeyArray& now = keys();
    if (now.empty()) return;
    if (UI_GameInput* panel = self.Get();
        panel && std::find(panel->pressed.begin(), panel->pressed.end(), keys) == panel->pressed.end())
      panel->pressed.push_back(keys);
    GameInput::SetKeyDown(now);
    // The hold step runs at the second frame-counted step after the press and again two after
    // that; a new press of the key replaces it and starts the count again.
    GameManager::DelayByKeyAction(
        "DelayHold" + eng::KeyCodeName(FirstCode(now)), 1, [keys] { GameInput::SetKeyHold(keys()); }, 2, true);
  };
  listener->onUp = [self, keys] {
    if (UI_GameInput* panel = self.Get())
      panel->pressed.erase(std::remove(panel->pressed.begin(), panel->pressed.end(), keys), panel->pressed.end());
    if (!keys().empty()) GameInput::SetKeyUp(keys());
  };
}

void UI_GameInput::ReleasePressed() {
  // The list is moved into a local first, so pressed may change during SetKeyUp without upsetting
  // the loop.
  const std::vector<KeyGetter> held = std::move(pressed);
  pressed.clear();
  for (KeyGetter keys : held)
    if (!keys().empty()) GameInput::SetKeyUp(keys());
}

void UI_GameInput::ChangeType(int type) {
  // Held buttons are let go before a set is switched off, even when the type repeats the present
  // one. Type 5, say, changes no set, so it releases nothing and just ends as lastType 5.
  if (type == -1 || type == 0 || type == 1) ReleasePressed();
  Panel().SetActive(type != -1);
  ApplyDeviceLook();
  if (type == 0) {
    SetChildActive("BattleBtns", true);
    SetChildActive("DirBtn", true);
    SetChildActive("UIBtns", false);
    SetChildActive("ArrowBtns", false);
  } else if (type == 1) {
    SetChildActive("UIBtns", true);
    SetChildActive("BattleBtns", false);
    SetChildActive("DirBtn", false);
    SetChildActive("ArrowBtns", false);
  }
  lastType = type;
}

void UI_GameInput::SetChildActive(const char* path, bool on) {
  if (eng::Transform* t = Panel().transform.Find(path)) t->sceneObject()->SetActive(on);
}

// With no panel node set, this object stands in, so ChangeType(-1) then switches off the
// component's own object as well.
eng::SceneObject& UI_GameInput::Panel() const {
  eng::SceneObject* node = panel.Get();
  return node ? *node : *sceneObject();
}

eng::SceneObject* UI_GameInput::GetBtn(const std::string& name) const {
  for (const auto& [n, ref] : btnDic)
    if (n == name) return ref.Get();
  return nullptr;
}

void UI_GameInput::ShowBtn(const std::string& name) {
  if (eng::SceneObject* b = GetBtn(name))
    b->SetActive(true);
  else
    eng::LogError("UI_GameInput: no button named \"" + name + "\"");
}

void UI_GameInput::HideBtn(const std::string& name) {
  if (eng::SceneObject* b = GetBtn(name))
    b->SetActive(false);
  else
    eng::LogError("UI_GameInput: no button named \"" + name + "\"");
}

void UI_GameInput::SetBtn(const std::string& name, bool isShow) {
  if (isShow)
    ShowBtn(name);
  else
    HideBtn(name);
  UpUIBtnsPos();
}

void UI_GameInput::UpUIBtnsPos() {
  eng::Transform* cancel = Panel().transform.Find("UIBtns/CancelBtn");
  eng::UiRect* rect = cancel ? cancel->sceneObject()->Get<eng::UiRect>() : nullptr;
  if (!rect) return;
  const eng::Transform* accept = Panel().transform.Find("UIBtns/AcceptBtn");
  // The parents count too, so an accept button inside a hidden set is taken as absent and cancel
  // gets the position for standing alone.
  const bool beside = accept && accept->sceneObject()->IsActiveInTree();
  rect->SetAnchoredPosition(beside ? kCancelBesideAccept : kCancelAlone);
}

void UI_GameInput::ShowArrow(int type, eng::Vec2 pos, eng::Vec3 scale) {
  eng::Transform* arrows = Panel().transform.Find("ArrowBtns");
  if (!arrows) return;
  if (auto* rect = arrows->sceneObject()->Get<eng::UiRect>()) rect->SetAnchoredPosition(pos);
  arrows->SetLocalScale(scale);
  arrows->sceneObject()->SetActive(true);
  // Type 3 passes both tests and shows four arrows; type 0 passes neither and leaves ArrowBtns on
  // with its arrows off.
  const bool upDown = type == 1 || type == 3, leftRight = type == 2 || type == 3;
  SetChildActive("ArrowBtns/U_Btn", upDown);
  SetChildActive("ArrowBtns/D_Btn", upDown);
  SetChildActive("ArrowBtns/L_Btn", leftRight);
  SetChildActive("ArrowBtns/R_Btn", leftRight);
  if (type != 1) return;
  // Element 0 of the move binding is up, element 2 down.
  for (const auto& arrow : {std::pair{"ArrowBtns/U_Btn", 0}, std::pair{"ArrowBtns/D_Btn", 2}}) {
    eng::Transform* t = Panel().transform.Find(arrow.first);
    if (!t) continue;
    const int entry = arrow.second;
    UIEventListener::Get(t->sceneObject())->onDown = [entry] {
      const GameInput::KeyArray& move = GameInput::moveKey();
      if (static_cast<int>(move.size()) <= entry) return;
      const eng::KeyCode code = move[static_cast<std::size_t>(entry)];
      GameInput::SetKeyDown(code);
      // code is captured by value, so the release reaches the code that was pressed even if the
      // move binding changes in between. The action key is the one initKey builds for that code,
      // so both share a single queued step.
      GameManager::DelayByKeyAction(
          "DelayHold" + eng::KeyCodeName(code), 2, [code] { GameInput::SetKeyUp(code, true); }, 1, true);
    };
  }
}

void UI_GameInput::HideArrow() { SetChildActive("ArrowBtns", false); }

// The last input outranks the platform: a phone with a keyboard in use hides the panel, a desktop
// build shows it after a touch, and isPhone decides only while nothing has been used.
bool UI_GameInput::IsShownForDevice() {
  switch (lastInput) {
    case LastInput::Touch: return true;
    case LastInput::KeysOrPad: return false;
    case LastInput::None: return isPhone;
  }
  return isPhone;
}

void UI_GameInput::WatchDevices() {
  const auto touches = eng::Touches::All();
  // Only a new touch counts, so a finger resting on the screen does not override a key used later.
  // In a frame with both, the touch wins; with neither, lastInput stays.
  const bool touched = std::any_of(touches.begin(), touches.end(),
                                   [](const eng::Touch& t) { return t.phase == eng::TouchPhase::Began; });
  if (touched)
    lastInput = LastInput::Touch;
  else if (KeyOrPadUsed())
    lastInput = LastInput::KeysOrPad;
  // Only the panel that is live now; a hidden one takes the look when it is shown.
  if (UI_GameInput* input = current.Get(); input && input->IsActiveAndEnabled()) input->ApplyDeviceLook();
}

void UI_GameInput::OnDisabled() {
  MonoUpdateBase::OnDisabled();
  ReleasePressed();
}

// Works through transparency and pointer hits rather than SetActive, so the active flags set by
// ChangeType and SetBtn survive a change of device. A node without a group gets one on first use.
void UI_GameInput::ApplyDeviceLook() {
  eng::SceneObject& node = Panel();
  auto* group = node.Get<eng::UiGroupAlpha>();
  if (!group) group = node.Add<eng::UiGroupAlpha>();
  const bool shown = IsShownForDevice();
  group->alpha = shown ? 1.0f : 0.0f;
  group->pointerHits = shown;
}
