/*
 * Turns marks such as {jump} into the name of the control the player has at hand. Fill scans the
 * text and hands each mark to Replacement, which sends the movement marks to MoveMark and looks
 * the others up in kMarks. Touch and stick names come from the text table, while keys and pad
 * buttons are read from GameInput's bindings on each call and worded by KeyName. A rebinding
 * therefore shows the next time a text is filled, not in strings already made.
 */
#include "game/windows/input_hints.hpp"

#include <array>
#include <string_view>

#include "game/config/cfg_text.hpp"
#include "game/framework/game_input.hpp"
#include "game/windows/ui_game_input.hpp"

namespace InputHints {
namespace {

using KeyArray = GameInput::KeyArray;

// Button faces by pad layout, for the engine's buttons 0 to 11.
constexpr std::array<std::string_view, 12> kXbox = {"A", "B", "X", "Y", "LB", "RB", "View", "Menu", "LS", "RS", "", ""};
// The layouts order their buttons differently: button 0 is "Square" here but "A" in kXbox, so the
// two tables can't share an index.
constexpr std::array<std::string_view, 12> kOther = {"Square", "Cross", "Circle", "Triangle", "L1", "R1",
                                                     "L2",     "R2",    "Share",  "Options",  "L3", "R3"};

struct Mark {
  std::string_view name;
  // A function rather than the array itself, so the binding is read when a mark is filled, not
  // when this table is built.
  KeyArray& (*keys)();
  int touchText;  // the on-screen button's name
};

// Texts 40010 onward name the touch buttons and the sticks.
constexpr int kStick = 40010, kStickDown = 40019, kPadStick = 40021, kPadStickDown = 40022, kTapEntry = 40023;

// Ids 40019 and 40021 to 40023 are absent because MoveMark uses them.
const std::array<Mark, 10> kMarks = {{
    {"jump", &GameInput::jumpKey, 40011},
    {"attack", &GameInput::attackKey, 40012},
    {"dash", &GameInput::dashKey, 40013},
    {"shot", &GameInput::shotKey, 40014},
    {"accept", &GameInput::acceptKey, 40015},
    {"cancel", &GameInput::cancelKey, 40016},
    {"interact", &GameInput::interactKey, 40017},
    {"ninjutsu", &GameInput::ninjutshKey, 40018},
    {"mujutsu", &GameInput::mujutsuKey, 40020},
    {"extract", &GameInput::extractKey, 40024},
}};

// A binding with no entry at `index` gives an empty string, so its mark vanishes from the text.
std::string Code(const KeyArray& keys, std::size_t index) {
  return index < keys.size() ? KeyName(keys[index]) : std::string();
}

// The binding's code for the device: index 0 the keyboard, 1 the "xbox" layout, 2 the other.
std::string Binding(const KeyArray& keys, Device device) {
  if (device == Device::Pad) return Code(keys, GameInput::isPS4Ctrl ? 2 : 1);
  return Code(keys, 0);
}

std::string MoveMark(std::string_view name, Device device) {
  const KeyArray& move = GameInput::moveKey();  // up, right, down, left
  if (device == Device::Touch)
    return CFG_Text::GetText(name == "down" ? kStickDown : name == "choose" ? kTapEntry : kStick);
  // A pad has no text of its own for {choose}, which shares the stick's with {move}.
  if (device == Device::Pad) return CFG_Text::GetText(name == "down" ? kPadStickDown : kPadStick);
  // With keys named W, D, S, A in that order, {down} gives "S", {choose} "W / S" and {move} "A /
  // D".
  if (name == "down") return Code(move, 2);
  if (name == "choose") return Code(move, 0) + " / " + Code(move, 2);
  return Code(move, 3) + " / " + Code(move, 1);
}

// `known` tells an unknown mark from a known one whose name is empty: both return an empty string,
// but Fill keeps the unknown mark's text.
std::string Replacement(std::string_view name, Device device, bool* known) {
  *known = true;
  if (name == "move" || name == "down" || name == "choose") return MoveMark(name, device);
  for (const Mark& m : kMarks) {
    if (m.name != name) continue;
    return device == Device::Touch ? CFG_Text::GetText(m.touchText) : Binding(m.keys(), device);
  }
  *known = false;
  return {};
}

}  // namespace

Device Current() {
  // Touch is asked first, so it wins even while the game is in pad mode.
  if (UI_GameInput::IsShownForDevice()) return Device::Touch;
  return GameInput::isJoycon() ? Device::Pad : Device::Keys;
}

std::string KeyName(eng::KeyCode code) {
  using eng::KeyCode;
  const int n = static_cast<int>(code);
  const int pad = n - static_cast<int>(KeyCode::JoystickButton0);
  if (pad >= 0 && pad < eng::kGamepadButtonCount) {
    const auto& faces = GameInput::isPS4Ctrl ? kOther : kXbox;
    const auto i = static_cast<std::size_t>(pad);
    // Button 10 is "L3" in the other layout, but its xbox name is empty, so there it becomes "Pad
    // 10".
    return i < faces.size() && !faces[i].empty() ? std::string(faces[i]) : "Pad " + std::to_string(pad);
  }
  if (n >= static_cast<int>(KeyCode::Alpha0) && n <= static_cast<int>(KeyCode::Alpha9))
    return std::string(1, static_cast<char>('0' + n - static_cast<int>(KeyCode::Alpha0)));
  switch (code) {
    case KeyCode::Return: return "Enter";
    case KeyCode::Escape: return "Esc";
    case KeyCode::UpArrow: return "Up";
    case KeyCode::DownArrow: return "Down";
    case KeyCode::LeftArrow: return "Left";
    case KeyCode::RightArrow: return "Right";
    case KeyCode::LeftShift:
    case KeyCode::RightShift: return "Shift";
    case KeyCode::LeftControl:
    case KeyCode::RightControl: return "Ctrl";
    case KeyCode::LeftAlt:
    case KeyCode::RightAlt: return "Alt";
    case KeyCode::Mouse0: return "Left click";
    case KeyCode::Mouse1: return "Right click";
    default: return eng::KeyCodeName(code);
  }
}

std::string Fill(const std::string& text, Device device) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    const std::size_t close = open == std::string::npos ? std::string::npos : text.find('}', open);
    // A "{" with no "}" after it ends the scan, and the rest is copied unchanged after the loop.
    if (close == std::string::npos) break;
    out.append(text, at, open - at);
    bool known = false;
    const std::string with = Replacement(std::string_view(text).substr(open + 1, close - open - 1), device, &known);
    if (known)
      out += with;
    else
      out.append(text, open, close - open + 1);
    // The scan goes on in `text`, not in `out`, so braces inside a replacement are never expanded.
    at = close + 1;
  }
  out.append(text, at, std::string::npos);
  return out;
}

}  // namespace InputHints
