// The bridge from the devices to the virtual keys, driven by input scripts across frames:
// press, hold and release, swallowed presses, taps and re-presses within a frame, rebinding,
// the stick and d-pad on both pad layouts, and pad buttons read through each layout.
#include "game/framework/game_input_bridge.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_system.hpp"
#include "engine/input/scripted/scripted_input.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/system_save.hpp"
#include "game/framework/system_seting_save_data.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using eng::KeyCode;

class BridgeTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    Reset();
    GameInputBridge::Install();
    GameInput::init();
  }
  void TearDown() override {
    Reset();
    HeadlessWorld::TearDown();
  }
  static void Reset() {
    eng::InputSystem::ResetForTests();
    GameInput::ResetForTests();
    GameInputBridge::ResetForTests();
    SystemSave::ResetForTests();
    GameManager::ResetForTests();
  }
  static void Script(const std::string& text) {
    auto script = std::make_unique<eng::ScriptedInput>();
    ASSERT_TRUE(script->Parse(text));
    eng::InputSystem::SetBackend(std::move(script));
  }
  static int State(KeyCode code) { return GameInput::keyState.at(code); }
  /// One frame, then what the game manager does next: the device detection.
  void Frame() {
    Frames(1);
    GameInput::Update();
  }
  /// The states of `code` after each of `frames` frames.
  std::vector<int> Run(KeyCode code, int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
      Frame();
      out.push_back(State(code));
    }
    return out;
  }
};

// The script's frame numbers are the frames run here, from @0.
TEST_F(BridgeTest, PressesBecomeDownHeldAndUpAcrossFrames) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<int> states;  // J after each frame
  };
  const Case cases[] = {
      {"a held press", "@1 down J\n@4 up J\n", {0, 1, 2, 2, 3, 3}},
      {"a tap within one frame", "@1 down J\n@1 up J\n", {0, 1, 3, 3}},
      {"released and pressed again in one frame", "@1 down J\n@3 up J\n@3 down J\n@5 up J\n", {0, 1, 2, 1, 2, 3}},
      {"an unbound key", "@1 down X\n@3 up X\n", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    GameInput::init();
    Script(c.script);
    const KeyCode key = std::string(c.what) == "an unbound key" ? KeyCode::X : KeyCode::J;
    EXPECT_EQ(Run(key, static_cast<int>(c.states.size())), c.states);
  }
}

// A press a window swallowed stays swallowed while the key is held: the bridge writes again
// only when the key goes up.
TEST_F(BridgeTest, ASwallowedPressStaysSwallowed) {
  Script("@1 down F\n@5 up F\n");
  Frame();
  Frame();
  EXPECT_EQ(State(KeyCode::F), GameInput::kDown);
  GameInput::SetState(GameInput::interactKey(), GameInput::kSwallowed);
  EXPECT_EQ(Run(KeyCode::F, 3), (std::vector<int>{-1, -1, -1}));
  Frame();  // the release keeps it swallowed, and the key's reset puts it back to idle later
  EXPECT_EQ(State(KeyCode::F), GameInput::kSwallowed);
}

// A rebinding counts at once: a key no longer bound while pressed is let go, the new one is
// read from its next press.
TEST_F(BridgeTest, RebindingReleasesTheOldCode) {
  Script("@1 down L\n@1 down P\n@6 up L\n@6 up P\n");
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(State(KeyCode::L), GameInput::kHeld);
  EXPECT_EQ(State(KeyCode::P), GameInput::kIdle);
  SystemSetingSaveData::body().inputSeting.shotKey[0] = KeyCode::P;
  Frame();
  EXPECT_EQ(State(KeyCode::L), GameInput::kUp);
  EXPECT_EQ(State(KeyCode::P), GameInput::kDown);
  EXPECT_TRUE(GameInput::GetKey(GameInput::shotKey()));
}

// The stick and the d-pad beyond 0.5 press the move codes; the d-pad's vertical axis is read
// from "7th Axis" for an Xbox pad and "PS4_8th_Axis" for the other layout.
TEST_F(BridgeTest, StickAndDpadPressTheMoveCodes) {
  struct Case {
    const char* pad;
    std::string axes;  // set at frame 1, cleared at frame 3
    std::vector<KeyCode> pressed;
  };
  const Case cases[] = {
      {"Xbox Controller", "axis 0.6 Horizontal", {KeyCode::D}},
      {"Xbox Controller", "axis 0.5 Horizontal", {}},
      {"Xbox Controller", "axis -0.8 Horizontal", {KeyCode::A}},
      {"Xbox Controller", "axis -0.7 Vertical", {KeyCode::S}},
      {"Xbox Controller", "axis 1 6th Axis", {KeyCode::D}},
      {"Xbox Controller", "axis 1 7th Axis", {KeyCode::W}},
      {"Xbox Controller", "axis 1 PS4_8th_Axis", {}},
      {"Wireless Controller", "axis -1 PS4_8th_Axis", {KeyCode::S}},
      {"Wireless Controller", "axis 1 7th Axis", {}},
      {"Wireless Controller", "axis 0.9 Vertical", {KeyCode::W}},
  };
  const KeyCode moves[] = {KeyCode::W, KeyCode::D, KeyCode::S, KeyCode::A};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pad) + ": " + c.axes);
    Reset();
    GameInput::init();
    // The layout is settled by the pad's first button, a frame before the axis moves.
    Script(std::string("@0 pad connect ") + c.pad + "\n@0 down JoystickButton9\n@1 up JoystickButton9\n@2 " + c.axes +
           "\n@4 " + c.axes.substr(0, 5) + "0" + c.axes.substr(c.axes.find(' ', 5)) + "\n");
    Frame();
    Frame();
    EXPECT_EQ(GameInput::isPS4Ctrl, std::string(c.pad) != "Xbox Controller");
    Frame();
    for (KeyCode m : moves) {
      const bool want = std::find(c.pressed.begin(), c.pressed.end(), m) != c.pressed.end();
      EXPECT_EQ(State(m), want ? GameInput::kDown : GameInput::kIdle) << eng::KeyCodeName(m);
    }
    Frame();
    for (KeyCode m : c.pressed) EXPECT_EQ(State(m), GameInput::kHeld) << eng::KeyCodeName(m);
    Frame();
    for (KeyCode m : c.pressed) EXPECT_EQ(State(m), GameInput::kUp) << eng::KeyCodeName(m);
  }
}

// The keyboard and the stick press the same move code: it stays pressed while either does.
TEST_F(BridgeTest, KeyboardAndStickShareAMoveCode) {
  Script("@1 down D\n@2 axis 1 Horizontal\n@3 up D\n@5 axis 0 Horizontal\n");
  EXPECT_EQ(Run(KeyCode::D, 6), (std::vector<int>{0, 1, 2, 2, 2, 3}));
}

// The arrow keys press the move binding's codes, as bound now, and each arrow press is a new
// press of its code even while the bound key holds it; the arrow codes themselves stay idle.
TEST_F(BridgeTest, ArrowKeysPressTheMoveCodes) {
  struct Case {
    const char* arrow;
    KeyCode code;
  };
  for (const Case c : {Case{"UpArrow", KeyCode::W}, Case{"RightArrow", KeyCode::D}, Case{"DownArrow", KeyCode::S},
                       Case{"LeftArrow", KeyCode::A}}) {
    SCOPED_TRACE(c.arrow);
    Reset();
    GameInput::init();
    const std::string a = c.arrow;
    Script("@1 down " + a + "\n@3 up " + a + "\n");
    EXPECT_EQ(Run(c.code, 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(State(eng::ParseKeyCode(a).value()), GameInput::kIdle);
  }

  Reset();
  GameInput::init();
  Script("@1 down W\n@3 down UpArrow\n@4 up UpArrow\n@6 up W\n");
  EXPECT_EQ(Run(KeyCode::W, 7), (std::vector<int>{0, 1, 2, 1, 2, 2, 3})) << "held by W, pressed again by the arrow";

  Reset();
  GameInput::init();
  SystemSetingSaveData::body().inputSeting.moveKey[0] = KeyCode::I;
  Script("@1 down UpArrow\n");
  Frame();
  Frame();
  EXPECT_EQ(State(KeyCode::I), GameInput::kDown);
  EXPECT_EQ(State(KeyCode::W), GameInput::kIdle);
}

// Pad buttons reach the code of each binding the layout in use reads: an Xbox pad's button 0
// jumps, the other layout's button 0 attacks.
TEST_F(BridgeTest, PadButtonsReadThroughTheLayoutInUse) {
  struct Case {
    const char* pad;
    bool jump, attack;
  };
  for (const Case c : {Case{"Xbox Wireless Controller", true, false}, Case{"DualShock 4", false, true}}) {
    SCOPED_TRACE(c.pad);
    Reset();
    GameInput::init();
    Script(std::string("@0 pad connect ") + c.pad + "\n@1 down JoystickButton0\n@4 up JoystickButton0\n");
    Frame();
    Frame();
    EXPECT_TRUE(GameInput::isJoycon());
    Frame();
    EXPECT_EQ(GameInput::GetKey(GameInput::jumpKey()), c.jump);
    EXPECT_EQ(GameInput::GetKey(GameInput::attackKey()), c.attack);
    EXPECT_FALSE(GameInput::GetKey(KeyCode::K)) << "the keyboard's jump stays up";
    Frame();
    Frame();
    EXPECT_FALSE(GameInput::GetKey(GameInput::jumpKey()) || GameInput::GetKey(GameInput::attackKey()));
  }
}

}  // namespace
