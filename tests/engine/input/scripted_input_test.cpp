// The scripted backend replays a text script through the main loop's Input phase.
#include "engine/input/scripted/scripted_input.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/input/axes.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pads.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/touches.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using eng::KeyCode;

class ScriptedInputTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    // Input state sits behind static calls, so it is reset before and after each test to keep it
    // from leaking into the next one.
    eng::InputSystem::ResetForTests();
  }
  void TearDown() override {
    eng::InputSystem::ResetForTests();
    HeadlessWorld::TearDown();
  }
  // Parses the text first and then installs the script as the backend. A parse error is recorded
  // without stopping the test, so the script is installed even then. The returned reference is
  // good only while the input system keeps this backend.
  eng::ScriptedInput& Play(const std::string& text) {
    auto script = std::make_unique<eng::ScriptedInput>();
    eng::Status parsed = script->Parse(text);
    EXPECT_TRUE(parsed) << parsed.Error();
    // Taken before the move, which leaves `script` null.
    eng::ScriptedInput& ref = *script;
    eng::InputSystem::SetBackend(std::move(script));
    return ref;
  }
};

TEST_F(ScriptedInputTest, KeysFireOnTheirFramesThroughTheMainLoop) {
  Play(
      "# a jump, then a tap of J within one frame\n"
      "@1 down K\n"
      "@3 up K\n"
      "\n"
      "@4 down J\n"
      "@4 up J\n");
  // Fields left out of a row below stay false, so a row names just what should be true. J goes
  // down and up within frame 4, and both edges must still be seen.
  struct Frame {
    bool kDown = false, kHeld = false, kUp = false, jDown = false, jUp = false;
  };
  const Frame expect[] = {
      {},                              // @0
      {.kDown = true, .kHeld = true},  // @1
      {.kHeld = true},                 // @2
      {.kUp = true},                   // @3
      {.jDown = true, .jUp = true},    // @4
      {},                              // @5
  };
  // The first Frames(1) plays the @0 events, so pass f checks the state just after frame f.
  for (int f = 0; f < 6; ++f) {
    Frames(1);
    EXPECT_EQ(eng::Keys::IsDown(KeyCode::K), expect[f].kDown) << "frame " << f;
    EXPECT_EQ(eng::Keys::IsHeld(KeyCode::K), expect[f].kHeld) << "frame " << f;
    EXPECT_EQ(eng::Keys::IsUp(KeyCode::K), expect[f].kUp) << "frame " << f;
    EXPECT_EQ(eng::Keys::IsDown(KeyCode::J), expect[f].jDown) << "frame " << f;
    EXPECT_EQ(eng::Keys::IsUp(KeyCode::J), expect[f].jUp) << "frame " << f;
  }
}

// A time without @ is in seconds. At 60 frames a second, 0.5 s is 30 frames after the first, so
// the release lands on the 31st frame run: 1 + 29 + 1.
TEST_F(ScriptedInputTest, SecondsCountFromTheFirstFrame) {
  auto& script = Play("0 down Space\n0.5 up Space\n");
  Frames(1);
  EXPECT_TRUE(eng::Keys::IsDown(KeyCode::Space));
  Frames(29);  // 29 frames of 1/60 s later the clock stands at 29/60 s
  EXPECT_TRUE(eng::Keys::IsHeld(KeyCode::Space));
  EXPECT_FALSE(script.IsFinished());
  Frames(1);  // frame 30 starts at 0.5 s
  EXPECT_TRUE(eng::Keys::IsUp(KeyCode::Space));
  EXPECT_TRUE(script.IsFinished());
}

TEST_F(ScriptedInputTest, TouchesDriveThePointerAndAxesAndPadsApply) {
  // The gamepad and axis names contain spaces and run to the end of the line, so the axis value
  // stands before its name.
  Play(
      "@0 touch 0 begin 100 200\n"
      "@0 pad connect Xbox Wireless Controller\n"
      "@1 touch 1 begin 500 300\n"
      "@1 axis -0.5 6th Axis\n"
      "@2 touch 1 move 520 310\n"
      "@2 touch 0 end 110 205\n"
      "@3 pointer 7 8\n"
      "@3 pad disconnect 0\n");
  Frames(1);
  ASSERT_EQ(eng::Touches::Count(), 1);
  EXPECT_TRUE(eng::Pointer::IsPressed());
  EXPECT_FLOAT_EQ(eng::Pointer::position().x, 100);
  EXPECT_EQ(eng::Pads::Names(), std::vector<std::string>{"Xbox Wireless Controller"});
  Frames(1);
  EXPECT_EQ(eng::Touches::Count(), 2);
  EXPECT_FLOAT_EQ(eng::Axes::Get("6th Axis"), -0.5f);
  EXPECT_FLOAT_EQ(eng::Pointer::position().x, 100);  // the second finger does not move the pointer
  Frames(1);
  EXPECT_TRUE(eng::Pointer::IsReleased());
  EXPECT_EQ(eng::Touches::Find(0)->phase, eng::TouchPhase::Ended);
  EXPECT_EQ(eng::Touches::Find(1)->phase, eng::TouchPhase::Moved);
  Frames(1);
  // An ended touch stays listed for the frame it ends in and is dropped on the next, so two
  // touches become one; finger 1 stays without a new event.
  EXPECT_EQ(eng::Touches::Count(), 1);
  EXPECT_FLOAT_EQ(eng::Pointer::position().y, 8);
  EXPECT_FALSE(eng::Pads::AnyConnected());
  EXPECT_FLOAT_EQ(eng::Axes::Get("6th Axis"), -0.5f);  // an axis holds its value
}

TEST_F(ScriptedInputTest, BadLinesAreNamedAndNothingIsKept) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"@0 down K\nsoon down K\n", "line 2: bad time"},
      {"@x down K\n", "line 1: bad frame number"},
      {"-1 down K\n", "line 1: bad time"},
      {"@0 down k\n", "line 1: unknown key \"k\""},
      {"@0 down None\n", "line 1: unknown key \"None\""},
      {"@0 down K J\n", "line 1: unexpected text after the key"},
      {"@0 jump\n", "line 1: unknown event \"jump\""},
      {"# comment\n\n@0 touch -1 begin 1 2\n", "line 3: needs a finger id"},
      {"@0 touch 0 press 1 2\n", "line 1: touch needs begin, move or end"},
      {"@0 touch 0 begin 1\n", "line 1: needs a position X Y"},
      {"@0 pointer 1 2 3\n", "line 1: needs a position X Y"},
      {"@0 axis 0.5\n", "line 1: needs an axis name"},
      {"@0 axis left Horizontal\n", "line 1: needs an axis value"},
      {"@0 axis nan Horizontal\n", "line 1: needs an axis value"},
      {"@0 pad connect\n", "line 1: needs a gamepad name"},
      {"@0 pad disconnect one\n", "line 1: needs a slot number"},
      {"@0 pad shake 1\n", "line 1: pad needs connect or disconnect"},
      // The line is quoted with its control bytes escaped, so they never reach the terminal.
      {"@0 down \x1b]0;owned\x07\n", "line 1: unknown key \"\\x1b]0;owned\\x07\": \"@0 down \\x1b]0;owned\\x07\""},
      {"\x7f"
       "ELF\x02\x01\n",
       "line 1: bad time: \"\\x7f"
       "ELF\\x02\\x01\""},
  };
  for (const Case& c : cases) {
    eng::ScriptedInput script;
    // A good script goes in first, so that the poll after the failed parse can tell a kept script
    // from an emptied one.
    ASSERT_TRUE(script.Parse("@0 down A\n"));
    eng::Status parsed = script.Parse(c.script);
    ASSERT_FALSE(parsed) << c.script;
    const std::string& error = parsed.Error();
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.find("input script "), 0u) << error;
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    // The earlier script is kept whole rather than half replaced.
    script.Poll();
    EXPECT_TRUE(eng::Keys::IsHeld(KeyCode::A)) << c.script;
    // Key state outlives the local script; a leftover A would let the next case pass without its
    // script being kept.
    eng::Keys::Clear();
  }
}

TEST_F(ScriptedInputTest, LoadsFromAFileAndRefusesAMissingOneOrAFolder) {
  const auto file = tempDir / "run.txt";
  // The temporary stream closes at the end of this statement, so the text is written out before
  // LoadFile opens it. The \r must not become part of the key name.
  std::ofstream(file) << "@0 down Escape\r\n";
  eng::ScriptedInput script;
  eng::Status loaded = script.LoadFile(file);
  ASSERT_TRUE(loaded) << loaded.Error();
  script.Poll();
  EXPECT_TRUE(eng::Keys::IsDown(KeyCode::Escape));

  loaded = script.LoadFile(tempDir / "missing.txt");
  EXPECT_FALSE(loaded);
  EXPECT_NE(loaded.Error().find("missing.txt"), std::string::npos) << loaded.Error();
  loaded = script.LoadFile(tempDir / "gone\x1b[2J.txt");
  EXPECT_NE(loaded.Error().find("gone\\x1b[2J.txt"), std::string::npos) << loaded.Error();
  // A folder reads as no text at all, which must not pass for an empty script.
  loaded = script.LoadFile(tempDir);
  EXPECT_FALSE(loaded);
  EXPECT_NE(loaded.Error().find("is a folder"), std::string::npos) << loaded.Error();
}

}  // namespace
