// The key list is part of the save format: these numbers and names must never change.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/key_code.hpp"

namespace {

using eng::KeyCode;

// Ties each row's enum value, printed name and parsed name to hand-written numbers, so renumbering
// or renaming one of these keys fails here even if the code still agrees with itself. Many rows
// sit at the ends of runs, such as Alpha0 48 and Alpha9 57, where a shifted run shows.
TEST(KeyCode, SavedNumbersStayFixed) {
  struct Case {
    KeyCode code;
    int value;
    const char* name;
  };
  const Case cases[] = {
      {KeyCode::None, 0, "None"},
      {KeyCode::Backspace, 8, "Backspace"},
      {KeyCode::Tab, 9, "Tab"},
      {KeyCode::Return, 13, "Return"},
      {KeyCode::Escape, 27, "Escape"},
      {KeyCode::Space, 32, "Space"},
      {KeyCode::Alpha0, 48, "Alpha0"},
      {KeyCode::Alpha9, 57, "Alpha9"},
      {KeyCode::A, 97, "A"},
      {KeyCode::J, 106, "J"},
      {KeyCode::W, 119, "W"},
      {KeyCode::Z, 122, "Z"},
      {KeyCode::Delete, 127, "Delete"},
      {KeyCode::Keypad0, 256, "Keypad0"},
      {KeyCode::KeypadEnter, 271, "KeypadEnter"},
      {KeyCode::UpArrow, 280, "UpArrow"},
      {KeyCode::LeftArrow, 283, "LeftArrow"},
      {KeyCode::F1, 290, "F1"},
      {KeyCode::F12, 301, "F12"},
      {KeyCode::LeftShift, 310, "LeftShift"},
      {KeyCode::LeftCommand, 316, "LeftCommand"},
      {KeyCode::Mouse0, 320, "Mouse0"},
      {KeyCode::Mouse4, 324, "Mouse4"},
      {KeyCode::JoystickButton0, 330, "JoystickButton0"},
      {KeyCode::JoystickButton15, 345, "JoystickButton15"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.code), c.value) << c.name;
    EXPECT_EQ(eng::KeyCodeName(c.code), c.name);
    // None must parse too, giving KeyCode::None rather than nullopt, although IsKnownKeyCode
    // refuses it further down.
    EXPECT_EQ(eng::ParseKeyCode(c.name), c.code) << c.name;
  }
  // Buttons are consecutive from 330, so button 15 gives 345, the JoystickButton15 row above.
  for (int n = 0; n < eng::kGamepadButtonCount; ++n) EXPECT_EQ(static_cast<int>(eng::GamepadButton(n)), 330 + n);
  // An index outside the range gives None; plain addition would turn 16 into 346 and -1 into 329.
  EXPECT_EQ(eng::GamepadButton(16), KeyCode::None);
  EXPECT_EQ(eng::GamepadButton(-1), KeyCode::None);
}

TEST(KeyCode, ListIsAscendingWithUniqueNamesThatParseBack) {
  std::set<std::string> names;
  // Starting at 0 with a strict greater-than keeps None out of the list and makes a repeated
  // number fail.
  int last = 0;
  int letters = 0;
  for (const auto& e : eng::AllKeyCodes()) {
    EXPECT_GT(static_cast<int>(e.code), last) << e.name;
    last = static_cast<int>(e.code);
    EXPECT_TRUE(names.insert(std::string(e.name)).second) << e.name;
    EXPECT_EQ(eng::ParseKeyCode(e.name), e.code);
    EXPECT_TRUE(eng::IsKnownKeyCode(e.code));
    // A to Z spans 97 to 122, which is 26 values, so 26 letters in strictly rising order leave no
    // gap.
    if (e.code >= KeyCode::A && e.code <= KeyCode::Z) ++letters;
    // Delayed-action keys are built from names; gamepad buttons are told apart by "Joystick".
    EXPECT_EQ(std::string(e.name).find("Joystick") != std::string::npos,
              e.code >= KeyCode::JoystickButton0 && e.code <= KeyCode::JoystickButton15)
        << e.name;
  }
  EXPECT_EQ(letters, 26);
}

TEST(KeyCode, UnlistedValuesAndNames) {
  // A saved number outside the list keeps a printable name, as .NET prints it.
  EXPECT_EQ(eng::KeyCodeName(static_cast<KeyCode>(999)), "999");
  EXPECT_EQ(eng::KeyCodeName(static_cast<KeyCode>(-5)), "-5");
  EXPECT_FALSE(eng::IsKnownKeyCode(static_cast<KeyCode>(999)));
  EXPECT_FALSE(eng::IsKnownKeyCode(KeyCode::None));
  EXPECT_EQ(eng::ParseKeyCode("a"), std::nullopt);  // names are case-sensitive
  EXPECT_EQ(eng::ParseKeyCode(""), std::nullopt);
  // A mere prefix of JoystickButton0 must not match.
  EXPECT_EQ(eng::ParseKeyCode("Joystick"), std::nullopt);
}

}  // namespace
