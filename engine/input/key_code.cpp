/*
 * Translates between key codes and their names from one constant table. Lookup by code is a binary
 * search of that table, shared by IsKnownKeyCode and KeyCodeName; lookup by name goes through a
 * hash map built from the same table on first use. None has no row, so the two name functions add
 * it themselves. A new key needs its enum value and one row here, placed in ascending order, or
 * the binary search can miss it and its neighbours.
 */
#include "engine/input/key_code.hpp"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace eng {
namespace {

// Ascending by value; the tests check the order and that names are unique.
constexpr KeyCodeEntry kKeys[] = {
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},
    {KeyCode::Pause, "Pause"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Quote, "Quote"},
    {KeyCode::Comma, "Comma"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Period, "Period"},
    {KeyCode::Slash, "Slash"},
    {KeyCode::Alpha0, "Alpha0"},
    {KeyCode::Alpha1, "Alpha1"},
    {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"},
    {KeyCode::Alpha4, "Alpha4"},
    {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"},
    {KeyCode::Alpha7, "Alpha7"},
    {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::Semicolon, "Semicolon"},
    {KeyCode::Equals, "Equals"},
    {KeyCode::LeftBracket, "LeftBracket"},
    {KeyCode::Backslash, "Backslash"},
    {KeyCode::RightBracket, "RightBracket"},
    {KeyCode::BackQuote, "BackQuote"},
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::Keypad0, "Keypad0"},
    {KeyCode::Keypad1, "Keypad1"},
    {KeyCode::Keypad2, "Keypad2"},
    {KeyCode::Keypad3, "Keypad3"},
    {KeyCode::Keypad4, "Keypad4"},
    {KeyCode::Keypad5, "Keypad5"},
    {KeyCode::Keypad6, "Keypad6"},
    {KeyCode::Keypad7, "Keypad7"},
    {KeyCode::Keypad8, "Keypad8"},
    {KeyCode::Keypad9, "Keypad9"},
    {KeyCode::KeypadPeriod, "KeypadPeriod"},
    {KeyCode::KeypadDivide, "KeypadDivide"},
    {KeyCode::KeypadMultiply, "KeypadMultiply"},
    {KeyCode::KeypadMinus, "KeypadMinus"},
    {KeyCode::KeypadPlus, "KeypadPlus"},
    {KeyCode::KeypadEnter, "KeypadEnter"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},
    {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftCommand, "LeftCommand"},
    {KeyCode::RightCommand, "RightCommand"},
    {KeyCode::CapsLock, "CapsLock"},
    {KeyCode::Mouse0, "Mouse0"},
    {KeyCode::Mouse1, "Mouse1"},
    {KeyCode::Mouse2, "Mouse2"},
    {KeyCode::Mouse3, "Mouse3"},
    {KeyCode::Mouse4, "Mouse4"},
    {KeyCode::JoystickButton0, "JoystickButton0"},
    {KeyCode::JoystickButton1, "JoystickButton1"},
    {KeyCode::JoystickButton2, "JoystickButton2"},
    {KeyCode::JoystickButton3, "JoystickButton3"},
    {KeyCode::JoystickButton4, "JoystickButton4"},
    {KeyCode::JoystickButton5, "JoystickButton5"},
    {KeyCode::JoystickButton6, "JoystickButton6"},
    {KeyCode::JoystickButton7, "JoystickButton7"},
    {KeyCode::JoystickButton8, "JoystickButton8"},
    {KeyCode::JoystickButton9, "JoystickButton9"},
    {KeyCode::JoystickButton10, "JoystickButton10"},
    {KeyCode::JoystickButton11, "JoystickButton11"},
    {KeyCode::JoystickButton12, "JoystickButton12"},
    {KeyCode::JoystickButton13, "JoystickButton13"},
    {KeyCode::JoystickButton14, "JoystickButton14"},
    {KeyCode::JoystickButton15, "JoystickButton15"},
};

}  // namespace

// Relies on the JoystickButton codes being consecutive: n = 3 gives 330 + 3 = 333,
// JoystickButton3. Without the range check n = 16 would give 346, which is no key, and n = -6
// would give 324, which is Mouse4.
KeyCode GamepadButton(int n) {
  if (n < 0 || n >= kGamepadButtonCount) return KeyCode::None;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + n);
}

// The span views the static table, so it stays valid for the whole run.
std::span<const KeyCodeEntry> AllKeyCodes() { return kKeys; }

// The row for a code, or null when the table has none. The pointer is into the static table, so it
// does not expire.
static const KeyCodeEntry* FindEntry(KeyCode code) {
  auto it = std::lower_bound(std::begin(kKeys), std::end(kKeys), code,
                             [](const KeyCodeEntry& e, KeyCode c) { return e.code < c; });
  // lower_bound stops at the first row not below the code, which need not be a match: 60 lies
  // between Semicolon (59) and Equals (61), so it stops at Equals and the comparison yields null.
  // A code above 345 gives the end, which must be ruled out before the row is read.
  return it != std::end(kKeys) && it->code == code ? &*it : nullptr;
}

bool IsKnownKeyCode(KeyCode code) { return FindEntry(code) != nullptr; }

std::string KeyCodeName(KeyCode code) {
  // Without this line None would miss in the table and come out as "0".
  if (code == KeyCode::None) return "None";
  if (const KeyCodeEntry* e = FindEntry(code)) return std::string(e->name);
  // One way only: 60 becomes "60" here, but ParseKeyCode knows names alone and returns nullopt for
  // "60".
  return std::to_string(static_cast<std::int32_t>(code));
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  // Built on the first call and kept. The keys are views of the string literals in kKeys, which
  // outlive the map, so no name is copied.
  static const std::unordered_map<std::string_view, KeyCode> byName = [] {
    std::unordered_map<std::string_view, KeyCode> m;
    m.emplace("None", KeyCode::None);
    // emplace keeps the first entry for a name, so if two rows shared one, the lower code would
    // win silently.
    for (const auto& e : kKeys) m.emplace(e.name, e.code);
    return m;
  }();
  auto it = byName.find(name);
  if (it == byName.end()) return std::nullopt;
  return it->second;
}

}  // namespace eng
