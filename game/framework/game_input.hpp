#pragma once
#include <unordered_map>
#include <vector>

#include "engine/input/key_code.hpp"
#include "game/framework/game_action.hpp"

/// The game's virtual keyboard. Gameplay and windows ask it about key bindings (attack, jump,
/// ...), never the devices; its key states are written by the touch controls and by window
/// actions. It also runs per-key fast events, tells which device is in use (keyboard and
/// touch, or one of two gamepad layouts) and calls listeners when that changes.
///
/// Key states: 0 idle, 1 down (just pressed), 2 held, 3 up (released; idle again 0.01 s of game
/// time later), -1 swallowed (the press was used up and is not reported again).
/// Main thread only.
class GameInput {
 public:
  using KeyCode = eng::KeyCode;
  /// A binding: one code per device (keyboard and touch, "xbox" pad, other pad); the move
  /// binding holds four keyboard codes (up, right, down, left).
  using KeyArray = std::vector<eng::KeyCode>;

  static constexpr int kIdle = 0, kDown = 1, kHeld = 2, kUp = 3, kSwallowed = -1;

  /// A gamepad of the second layout (any pad whose name lacks "xbox") is in use.
  static inline bool isPS4Ctrl = false;
  /// Key code → state; every code of the key list after the first init.
  static inline std::unordered_map<KeyCode, int> keyState;
  /// Key code → its fast event (at most one per code).
  static inline std::unordered_map<KeyCode, GameAction> keyEventList;
  /// Codes whose fast events are watched each frame.
  static inline std::vector<KeyCode> keyCodeList;
  /// Gamepad buttons 0 to 15, filled by init.
  static inline std::vector<KeyCode> joyconList;
  /// Device-change listeners, run in order when the device flag changes.
  static inline std::vector<GameAction> upkeyAcionList;

  /// A gamepad is the device in use.
  static bool isJoycon() { return _isJoycon; }
  /// The device switch: on a change, picks the pad layout from the connected pads' names (the
  /// last pad with a name longer than one character decides), sets the flag and runs every
  /// device-change listener.
  static void SetIsJoycon(bool value);

  /// The bindings, read from the live settings at every call, so a rebinding (also writing
  /// through the returned array) takes effect at once. Valid until the global save is replaced.
  static KeyArray& moveKey();
  static KeyArray& jumpKey();
  static KeyArray& dashKey();
  static KeyArray& attackKey();
  static KeyArray& shotKey();
  static KeyArray& mujutsuKey();
  static KeyArray& ninjutshKey();
  static KeyArray& acceptKey();
  static KeyArray& interactKey();
  static KeyArray& cancelKey();
  static KeyArray& pauseKey();
  static KeyArray& mapKey();
  static KeyArray& extractKey();
  static KeyArray& upArrow();
  static KeyArray& nextArrow();

  /// The code of `keys` for the device in use: index 0 without a gamepad, else index 2 for the
  /// second layout and index 1 for an "xbox" pad. None when the array is too short.
  static KeyCode GetKeyUseCode(const KeyArray& keys);

  /// The code is down or held. Unless `isForec`, a code with a fast event also changes: down or
  /// held becomes swallowed and the event runs (once per press); otherwise it is set idle. The
  /// result is the state found before the change. A code without a state (before the first
  /// init) reads false, logged once.
  static bool GetKey(KeyCode code, bool isForec = false);
  static bool GetKey(const KeyArray& key, bool isForec = false);
  static bool GetSingleKey(KeyCode code) { return GetKey(code, false); }
  /// The code is down (1). `isForce` has no effect.
  static bool GetKeyDown(KeyCode code, bool isForce = false);
  static bool GetKeyDown(const KeyArray& key, bool isForce = false);
  static bool GetSingleKeyDown(KeyCode code) { return GetKeyDown(code, false); }
  /// The code is up (3).
  static bool GetKeyUp(KeyCode code);
  static bool GetKeyUp(const KeyArray& key);

  /// Down (1); the array form writes the keyboard code (index 0).
  static void SetKeyDown(KeyCode code);
  static void SetKeyDown(const KeyArray& keys);
  /// Held (2) when down, or in any case with `isApply`; the array form: keyboard code, no apply.
  static void SetKeyHold(KeyCode code, bool isApply);
  static void SetKeyHold(const KeyArray& keys);
  /// The release: with `isFast` idle at once and nothing else. Otherwise up (3) unless
  /// swallowed, and idle 0.01 s of game time later (a timed delayed action keyed "initKey:" +
  /// the code's name, so a second release restarts the wait). The array form: keyboard code.
  static void SetKeyUp(KeyCode code, bool isFast);
  static void SetKeyUp(const KeyArray& keys);
  /// Every code of `keys` takes `state` (windows use -1 to swallow a press).
  static void SetState(const KeyArray& keys, int state);
  /// Swallows Escape and gamepad button 1, so the press that closed a window is not seen again.
  static void SetESC();

  /// Makes `action` the fast event of every code of `keys` (replacing an earlier one) and
  /// watches those codes. An action bound to an object is dropped once the object is gone.
  static void AddKeyFastEvent(const KeyArray& keys, const GameAction& action);
  /// Removes the fast events of the codes of `keys` and stops watching them.
  static void RemoveKeyFastEvent(const KeyArray& keys);
  /// Adds a device-change listener unless already listed / removes it if listed.
  static void AddUpTipKey(const GameAction& action);
  static void RemoveUpTipKey(const GameAction& action);
  /// Empties the device-change listeners (a normal scene change starts).
  static void ClearDeviceListeners();

  /// At every scene start: lists the gamepad buttons, gives every key code without a state the
  /// idle state (states already there stay: a key held across a scene change stays held) and
  /// removes every fast event. Also hands the pointer to the drag helper.
  static void init();
  /// True once init has given every key a state; gameplay reads no key before that.
  static bool IsReady() { return !joyconList.empty(); }
  /// Once a frame (the game manager): runs the watched fast events, then detects the device in
  /// use from the physical input (a moved stick or d-pad, or a held key or button).
  static void Update();

  /// Back to the start state (tests).
  static void ResetForTests();

 private:
  static inline bool _isJoycon = false;
  static int* StateOf(KeyCode code);
};
