/*
 * Answers key questions from a table of state numbers instead of asking the devices. The SetKey
 * functions move a code through down, held and up, and a delayed action of the game manager brings
 * it back to idle. Update passes the watched codes through GetKey, which swallows a press and runs
 * its fast event, and then works out the device in use. That device decides which entry of a
 * binding the array reads look up, while the bindings themselves stay in the system settings.
 * Reads need init to have filled the table first; writes create a missing entry themselves.
 */
#include "game/framework/game_input.hpp"

#include <algorithm>
#include <exception>
#include <set>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/text_format.hpp"
#include "engine/input/axes.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pads.hpp"
#include "engine/input/pointer.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/holad_manager.hpp"
#include "game/framework/system_seting_save_data.hpp"

using eng::KeyCode;

namespace {

// A read of a code without a state is a programming slip; one line per code is enough.
std::set<KeyCode>& ReportedMissing() {
  static std::set<KeyCode> codes;
  return codes;
}

// Runs work that game code supplied; a failure is logged and the frame goes on.
void RunGuarded(const GameAction& action, const char* what) {
  // A listener whose object is gone is skipped here but stays listed until it is removed or the
  // list is cleared.
  if (!action.run || action.IsTargetGone()) return;
  std::function<void()> run = action.run;
  try {
    run();
  } catch (...) {
    eng::LogError(std::string("GameInput: ") + what + " failed: " + eng::ExceptionText(std::current_exception()));
  }
}

// The member pointer selects the binding, so the accessors below share one path to the save body
// and hold no reference of their own to it.
GameInput::KeyArray& Inputs(GameInput::KeyArray SystemSetingSaveData::InputSeting::*field) {
  return SystemSetingSaveData::body().inputSeting.*field;
}

}  // namespace

// Looks up with find, not operator[], so that a read never creates a state. The returned pointer
// survives later inserts, because unordered_map does not move its elements.
int* GameInput::StateOf(KeyCode code) {
  auto it = keyState.find(code);
  if (it != keyState.end()) return &it->second;
  if (ReportedMissing().insert(code).second)
    eng::LogError("GameInput: key " + eng::KeyCodeName(code) + " has no state (read before GameInput::init)");
  return nullptr;
}

void GameInput::SetIsJoycon(bool value) {
  if (value == _isJoycon) return;
  // Without a name longer than one character the layout keeps its earlier value. Layout and flag
  // are both set before the listeners run, so a listener calling GetKeyUseCode already gets the
  // new device's code.
  for (const std::string& name : eng::Pads::Names())
    if (eng::Utf16Length(name) > 1) isPS4Ctrl = !eng::Pads::UsesXboxLayout(name);
  _isJoycon = value;
  // Copy: a listener may add or remove listeners.
  const std::vector<GameAction> listeners = upkeyAcionList;
  for (const GameAction& listener : listeners) RunGuarded(listener, "device-change listener");
}

GameInput::KeyArray& GameInput::moveKey() { return Inputs(&SystemSetingSaveData::InputSeting::moveKey); }
GameInput::KeyArray& GameInput::jumpKey() { return Inputs(&SystemSetingSaveData::InputSeting::jumpKey); }
GameInput::KeyArray& GameInput::dashKey() { return Inputs(&SystemSetingSaveData::InputSeting::dashKey); }
GameInput::KeyArray& GameInput::attackKey() { return Inputs(&SystemSetingSaveData::InputSeting::attackKey); }
GameInput::KeyArray& GameInput::shotKey() { return Inputs(&SystemSetingSaveData::InputSeting::shotKey); }
GameInput::KeyArray& GameInput::mujutsuKey() { return Inputs(&SystemSetingSaveData::InputSeting::mujutsuKey); }
GameInput::KeyArray& GameInput::ninjutshKey() { return Inputs(&SystemSetingSaveData::InputSeting::ninjutshKey); }
GameInput::KeyArray& GameInput::acceptKey() { return Inputs(&SystemSetingSaveData::InputSeting::acceptKey); }
GameInput::KeyArray& GameInput::interactKey() { return Inputs(&SystemSetingSaveData::InputSeting::interactKey); }
GameInput::KeyArray& GameInput::cancelKey() { return Inputs(&SystemSetingSaveData::InputSeting::cancelKey); }
GameInput::KeyArray& GameInput::pauseKey() { return Inputs(&SystemSetingSaveData::InputSeting::pauseKey); }
GameInput::KeyArray& GameInput::mapKey() { return Inputs(&SystemSetingSaveData::InputSeting::mapKey); }
GameInput::KeyArray& GameInput::extractKey() { return Inputs(&SystemSetingSaveData::InputSeting::extractKey); }
GameInput::KeyArray& GameInput::upArrow() { return Inputs(&SystemSetingSaveData::InputSeting::upArrow); }
GameInput::KeyArray& GameInput::nextArrow() { return Inputs(&SystemSetingSaveData::InputSeting::nextArrow); }

KeyCode GameInput::GetKeyUseCode(const KeyArray& keys) {
  // For a binding of two codes, the keyboard reads entry 0 and an "xbox" pad entry 1; the second
  // layout asks for entry 2, which is out of range and gives None.
  const std::size_t index = !_isJoycon ? 0 : (isPS4Ctrl ? 2 : 1);
  return index < keys.size() ? keys[index] : KeyCode::None;
}

bool GameInput::GetKey(KeyCode code, bool isForec) {
  int* state = StateOf(code);
  if (!state) return false;
  const bool result = *state == kDown || *state == kHeld;
  if (isForec) return result;
  auto it = keyEventList.find(code);
  if (it == keyEventList.end()) return result;
  if (it->second.IsTargetGone()) {
    keyEventList.erase(it);  // its window is gone; the key reads as one without an event
    return result;
  }
  // A swallowed code with an event turns idle on the next read. With the bridge, a press goes 1,
  // then -1 as the event runs, then 0; SetKeyHold raises only a 1, so holding the key does not run
  // the event again.
  if (!result) {
    *state = kIdle;
    return result;
  }
  *state = kSwallowed;
  // Copy before running: the event may change the event table.
  const GameAction event = it->second;
  // The state is already swallowed here, so an event that throws, or that reads its own key, is
  // not started a second time by the same press.
  if (event.run) event.run();
  return result;
}

bool GameInput::GetKey(const KeyArray& key, bool isForec) { return GetKey(GetKeyUseCode(key), isForec); }

bool GameInput::GetKeyDown(KeyCode code, bool isForce) {
  (void)isForce;
  const int* state = StateOf(code);
  return state && *state == kDown;
}

bool GameInput::GetKeyDown(const KeyArray& key, bool isForce) { return GetKeyDown(GetKeyUseCode(key), isForce); }

bool GameInput::GetKeyUp(KeyCode code) {
  const int* state = StateOf(code);
  return state && *state == kUp;
}

bool GameInput::GetKeyUp(const KeyArray& key) { return GetKeyUp(GetKeyUseCode(key)); }

// Creates the state when missing, so a press written before init counts; init then leaves it as it
// is.
void GameInput::SetKeyDown(KeyCode code) { keyState[code] = kDown; }

void GameInput::SetKeyDown(const KeyArray& keys) {
  if (!keys.empty()) SetKeyDown(keys[0]);
}

void GameInput::SetKeyHold(KeyCode code, bool isApply) {
  if (isApply) {
    keyState[code] = kHeld;
    return;
  }
  // Only down becomes held. A swallowed press therefore stays swallowed while the key is held.
  if (int* state = StateOf(code); state && *state == kDown) *state = kHeld;
}

void GameInput::SetKeyHold(const KeyArray& keys) {
  if (!keys.empty()) SetKeyHold(keys[0], false);
}

void GameInput::SetKeyUp(KeyCode code, bool isFast) {
  int& state = keyState[code];
  if (isFast) {
    state = kIdle;
    return;
  }
  // A used-up press goes to idle without passing through up, so GetKeyUp does not report its
  // release.
  if (state != kSwallowed) state = kUp;
  // The wait counts down in fixed steps: with a step of 0.02, 0.01 falls below zero on the first
  // tick and the code turns idle there.
  GameManager::DelayByKeyAction(
      "initKey:" + eng::KeyCodeName(code), 0.01f, [code] { keyState[code] = kIdle; }, 1, false);
}

void GameInput::SetKeyUp(const KeyArray& keys) {
  if (!keys.empty()) SetKeyUp(keys[0], false);
}

void GameInput::SetState(const KeyArray& keys, int state) {
  // Writes the codes of all devices in the binding, unlike the array forms above, which write only
  // entry 0.
  for (KeyCode code : keys) keyState[code] = state;
}

void GameInput::SetESC() {
  keyState[KeyCode::Escape] = kSwallowed;
  keyState[eng::GamepadButton(1)] = kSwallowed;
}

void GameInput::AddKeyFastEvent(const KeyArray& keys, const GameAction& action) {
  for (KeyCode code : keys) {
    keyEventList.insert_or_assign(code, action);
    // Keeps each code listed once, so Update visits it once a frame even after its event was
    // replaced.
    if (std::find(keyCodeList.begin(), keyCodeList.end(), code) == keyCodeList.end()) keyCodeList.push_back(code);
  }
}

void GameInput::RemoveKeyFastEvent(const KeyArray& keys) {
  for (KeyCode code : keys) {
    keyEventList.erase(code);
    keyCodeList.erase(std::remove(keyCodeList.begin(), keyCodeList.end(), code), keyCodeList.end());
  }
}

void GameInput::AddUpTipKey(const GameAction& action) {
  if (std::find(upkeyAcionList.begin(), upkeyAcionList.end(), action) == upkeyAcionList.end())
    upkeyAcionList.push_back(action);
}

// Equality goes by target and operation, so work made with GameCall::Once is found only through a
// copy of the action that was added.
void GameInput::RemoveUpTipKey(const GameAction& action) {
  auto it = std::find(upkeyAcionList.begin(), upkeyAcionList.end(), action);
  if (it != upkeyAcionList.end()) upkeyAcionList.erase(it);
}

void GameInput::ClearDeviceListeners() { upkeyAcionList.clear(); }

void GameInput::init() {
  joyconList.clear();
  for (int n = 0; n < eng::kGamepadButtonCount; ++n) joyconList.push_back(eng::GamepadButton(n));
  // try_emplace leaves existing states alone; plain assignment would drop a key held across the
  // scene change.
  for (const auto& entry : eng::AllKeyCodes()) keyState.try_emplace(entry.code, kIdle);
  // keyCodeList stays: a watched code without an event is simply passed over.
  keyEventList.clear();
  // A pointer source that is already set is kept.
  if (!HoladManager::pointer) {
    HoladManager::pointer = [] {
      HoladManager::PointerState p;
      const eng::Vec2 at = eng::Pointer::position();
      p.position = eng::Vec3(at.x, at.y, 0);
      p.releasedThisFrame = eng::Pointer::IsReleased();
      // With no positive width reported, the default of PointerState stays, so the drag helper
      // never receives a width of zero from here.
      if (eng::Pointer::screenWidth() > 0) p.screenWidth = static_cast<float>(eng::Pointer::screenWidth());
      return p;
    };
  }
}

void GameInput::Update() {
  // 1. Fast events. An event that adds or removes events ends the walk for this frame.
  const std::size_t count = keyCodeList.size();
  for (std::size_t i = 0; i < count && i < keyCodeList.size(); ++i) {
    // Held by value: the event may reallocate or shrink the list, and the handler below still
    // needs the code.
    const KeyCode code = keyCodeList[i];
    try {
      GetKey(code, false);
    } catch (...) {
      eng::LogError("GameInput: fast event of " + eng::KeyCodeName(code) +
                    " failed: " + eng::ExceptionText(std::current_exception()));
    }
    // Only the length is compared, so replacing the event of a watched code lets the walk go on.
    if (keyCodeList.size() != count) break;
  }

  // 2. Which device is in use.
  const bool moved = eng::Axes::Get(eng::Axes::kVertical) != 0 || eng::Axes::Get(eng::Axes::kHorizontal) != 0 ||
                     eng::Axes::Get(eng::Axes::k6thAxis) != 0 ||
                     eng::Axes::Get(isPS4Ctrl ? eng::Axes::kPs4_8thAxis : eng::Axes::k7thAxis) != 0;
  // Axis movement wins over held keys. With neither, the device stays as it was, so letting go of
  // the pad does not switch back to the keyboard.
  if (moved) {
    SetIsJoycon(true);
  } else if (eng::Keys::AnyHeld()) {
    const bool padButton =
        std::any_of(joyconList.begin(), joyconList.end(), [](KeyCode c) { return eng::Keys::IsHeld(c); });
    SetIsJoycon(padButton);
  }
}

void GameInput::ResetForTests() {
  // Written directly, not through SetIsJoycon, so no listener runs during the reset.
  _isJoycon = false;
  isPS4Ctrl = false;
  keyState.clear();
  keyEventList.clear();
  keyCodeList.clear();
  joyconList.clear();
  upkeyAcionList.clear();
  ReportedMissing().clear();
}
