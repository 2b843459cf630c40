#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace eng {

/// Every key, mouse button and gamepad button the engine reports. Saved key bindings store
/// these numbers, so a value never changes once shipped: printable keys use their ASCII code
/// (letters the lower-case one), Escape is 27, gamepad button n is 330 + n, and the keys
/// without an ASCII code have numbers of our own in the blocks below. A value outside the list
/// never reads as pressed; IsKnownKeyCode tells such values apart.
enum class KeyCode : std::int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Pause = 19,
  Escape = 27,
  Space = 32,
  Quote = 39,
  Comma = 44,
  Minus = 45,
  Period = 46,
  Slash = 47,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Semicolon = 59,
  Equals = 61,
  LeftBracket = 91,
  Backslash = 92,
  RightBracket = 93,
  BackQuote = 96,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  // Keypad: 256 to 271.
  Keypad0 = 256,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadPeriod = 266,
  KeypadDivide,
  KeypadMultiply,
  KeypadMinus,
  KeypadPlus,
  KeypadEnter,
  // Navigation: 280 to 288.
  UpArrow = 280,
  DownArrow,
  RightArrow,
  LeftArrow,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  // Function keys: 290 to 301.
  F1 = 290,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  // Modifiers: 310 to 318.
  LeftShift = 310,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  LeftCommand,
  RightCommand,
  CapsLock,
  // Mouse buttons: 320 to 324 (left, right, middle, back, forward).
  Mouse0 = 320,
  Mouse1,
  Mouse2,
  Mouse3,
  Mouse4,
  // Gamepad buttons 0 to 15: 330 to 345.
  JoystickButton0 = 330,
  JoystickButton1,
  JoystickButton2,
  JoystickButton3,
  JoystickButton4,
  JoystickButton5,
  JoystickButton6,
  JoystickButton7,
  JoystickButton8,
  JoystickButton9,
  JoystickButton10,
  JoystickButton11,
  JoystickButton12,
  JoystickButton13,
  JoystickButton14,
  JoystickButton15,
};

/// One entry of the key list.
struct KeyCodeEntry {
  KeyCode code;
  std::string_view name;
};

/// Number of gamepad buttons the engine reports (codes 330 to 345).
inline constexpr int kGamepadButtonCount = 16;

/// Gamepad button `n` (0 to 15); None outside that range.
KeyCode GamepadButton(int n);

/// Every code except None, ascending by value, with its name ("A", "Space", "JoystickButton3").
std::span<const KeyCodeEntry> AllKeyCodes();

/// True when `code` is one of the list (None is not).
bool IsKnownKeyCode(KeyCode code);

/// The name of `code`; the decimal value for a number outside the list, as .NET prints an
/// undefined enum value.
std::string KeyCodeName(KeyCode code);

/// The code named `name` (exact, case-sensitive; "None" included); nullopt when no code has it.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace eng
