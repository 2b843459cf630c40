// The virtual keys: the state machine across frames, bindings per device, fast events and
// the device detection with its listeners.
#include "game/framework/game_input.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/clock.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/axes.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pads.hpp"
#include "engine/input/pointer.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/holad_manager.hpp"
#include "game/framework/system_save.hpp"
#include "game/wiring/game_state_reset.hpp"
#include "tests/support/game_world.hpp"

namespace {

using eng::KeyCode;

// Shorthand for a pad button's key code, so the tables below can name buttons by number.
KeyCode Pad(int n) { return eng::GamepadButton(n); }

// Starts each test from cleared game and input state. The tables call Fresh again for each case,
// so a key left down or a pad left connected by one row cannot reach the next.
class GameInputTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    Fresh();
  }
  // GameInput::init comes last because the resets before it clear what it fills: it gives each
  // known key code an entry in keyState, which State relies on.
  static void Fresh() {
    ResetGameState();
    eng::InputSystem::ResetForTests();
    // One fixed step of 0.02 s outlasts the 0.01 s a released key waits before it idles, so a
    // single Tick is enough to see the reset.
    eng::Clock::fixedDelta = 0.02f;
    GameInput::init();
  }
  // Uses at(), which throws for a code without an entry instead of quietly inserting an idle one,
  // as operator[] would.
  static int State(KeyCode code) { return GameInput::keyState.at(code); }
  // Holds n by reference, so n must outlive any call of the action. In spite of the name Once, the
  // action runs each time it is invoked: one registration below takes a counter from 1 to 3.
  static GameAction Counter(int& n) {
    return GameAction::Once([&n] { ++n; });
  }
};

// Walks one key through its states: 0 idle, 1 down, 2 held, 3 up and -1 swallowed. The reset after
// a release is timed by the fixed step, so only Tick and ShortTick can bring a 3 back to 0 here;
// the Update after each step cannot.
TEST_F(GameInputTest, KeyStatesAcrossFrames) {
  enum class Op { Down, Hold, HoldApply, Up, UpFast, Swallow, Esc, Tick, ShortTick };
  struct Step {
    Op op;
    int state;  // J's state after the step
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In the restart row, 0.005 s pass, the second release starts the wait over, and the next 0.005
  // s still leave a 3. Had the first wait gone on, its 0.01 s would have been up by then. The row
  // after it shows the opposite for a press: SetKeyDown does not cancel a pending reset, so the
  // Tick idles the new press.
  const Case cases[] = {
      {"press, hold, release, idle after 0.01 s",
       {{Op::Down, 1}, {Op::Hold, 2}, {Op::Hold, 2}, {Op::Up, 3}, {Op::Tick, 0}, {Op::Tick, 0}}},
      {"held only from down, unless applied", {{Op::Hold, 0}, {Op::HoldApply, 2}, {Op::Up, 3}}},
      {"a swallowed press stays swallowed through hold and release, then idles",
       {{Op::Down, 1}, {Op::Swallow, -1}, {Op::Hold, -1}, {Op::Up, -1}, {Op::Tick, 0}}},
      {"a fast release idles at once", {{Op::Down, 1}, {Op::Hold, 2}, {Op::UpFast, 0}, {Op::Tick, 0}}},
      {"a second release restarts the 0.01 s",
       {{Op::Down, 1}, {Op::Up, 3}, {Op::ShortTick, 3}, {Op::Up, 3}, {Op::ShortTick, 3}, {Op::ShortTick, 0}}},
      {"a new press before the reset is reset with it", {{Op::Down, 1}, {Op::Up, 3}, {Op::Down, 1}, {Op::Tick, 0}}},
      {"Escape swallowing leaves other keys alone", {{Op::Down, 1}, {Op::Esc, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    int stepNo = 0;
    for (const Step& s : c.steps) {
      switch (s.op) {
        case Op::Down: GameInput::SetKeyDown(GameInput::attackKey()); break;
        case Op::Hold: GameInput::SetKeyHold(GameInput::attackKey()); break;
        // The flag forces held from any state shown here, even idle. Without it a hold changes
        // only a key that is down or already held.
        case Op::HoldApply: GameInput::SetKeyHold(KeyCode::J, true); break;
        case Op::Up: GameInput::SetKeyUp(GameInput::attackKey()); break;
        case Op::UpFast: GameInput::SetKeyUp(KeyCode::J, true); break;
        // Written through the accept binding although the table follows J: both bindings share
        // that keyboard code, so swallowing one action's press swallows the other's too.
        case Op::Swallow: GameInput::SetState(GameInput::acceptKey(), -1); break;
        case Op::Esc: GameInput::SetESC(); break;
        case Op::Tick: GameManager::FixedStepWork(); break;
        case Op::ShortTick:
          // Half of the 0.01 s wait, so two of these are needed to idle a released key. The normal
          // step is put back afterwards so that a later Tick again covers the whole wait.
          eng::Clock::fixedDelta = 0.005f;
          GameManager::FixedStepWork();
          eng::Clock::fixedDelta = 0.02f;
          break;
      }
      GameInput::Update();  // a frame passes; no fast events, so nothing changes here
      EXPECT_EQ(State(KeyCode::J), s.state) << "step " << stepNo;
      // A key counts as pressed in states 1 and 2, while the down and up reads each match a single
      // state. A swallowed key at -1 therefore reads false from all three.
      EXPECT_EQ(GameInput::GetKey(GameInput::attackKey()), s.state == 1 || s.state == 2) << "step " << stepNo;
      EXPECT_EQ(GameInput::GetKeyDown(GameInput::attackKey()), s.state == 1) << "step " << stepNo;
      EXPECT_EQ(GameInput::GetKeyUp(GameInput::attackKey()), s.state == 3) << "step " << stepNo;
      ++stepNo;
    }
  }
  // Escape swallowing covers both ways of going back, the keyboard's Escape and pad button 1,
  // whichever device is in use.
  GameInput::SetESC();
  EXPECT_EQ(State(KeyCode::Escape), -1);
  EXPECT_EQ(State(Pad(1)), -1);
}

// A binding is an array with the keyboard code at 0, the Xbox layout's at 1 and the other layout's
// at 2. GetKeyUseCode picks one by the device in use. For attack that gives J, button 2 or button
// 0.
TEST_F(GameInputTest, BindingsFollowTheDeviceAndTheLiveSettings) {
  struct Case {
    const char* pad;  // none: keyboard and touch
    GameInput::KeyArray& (*binding)();
    KeyCode code;
  };
  // A name counts as Xbox in any letter case, as "XBOX 360 For Windows" and "xbox" show. Other
  // names, "Pro Controller" among them, fall to the second layout.
  const Case cases[] = {
      {nullptr, &GameInput::attackKey, KeyCode::J},
      {"Xbox Wireless Controller", &GameInput::attackKey, Pad(2)},
      {"Wireless Controller", &GameInput::attackKey, Pad(0)},
      {nullptr, &GameInput::jumpKey, KeyCode::K},
      {"XBOX 360 For Windows", &GameInput::jumpKey, Pad(0)},
      {"DualSense Wireless Controller", &GameInput::jumpKey, Pad(1)},
      {"Xbox One S", &GameInput::mujutsuKey, KeyCode::Q},  // the keyboard key, on purpose
      {"PS4 Controller", &GameInput::mujutsuKey, Pad(6)},
      {nullptr, &GameInput::pauseKey, KeyCode::Escape},
      {"xbox", &GameInput::pauseKey, Pad(7)},
      {"Pro Controller", &GameInput::pauseKey, Pad(9)},
      {"Pro Controller", &GameInput::acceptKey, Pad(2)},
      {"Xbox Series X", &GameInput::acceptKey, Pad(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pad ? c.pad : "keyboard");
    Fresh();
    if (c.pad) {
      // The pad is connected before the switch so that its name is there to settle the layout. No
      // Update runs before the checks, so nothing later would correct it.
      eng::Pads::Connect(c.pad);
      GameInput::SetIsJoycon(true);
    }
    EXPECT_EQ(GameInput::GetKeyUseCode(c.binding()), c.code);
    // The press is written by plain code and read back through the binding, so the reads must
    // arrive at the same code as GetKeyUseCode.
    GameInput::SetKeyDown(c.code);
    EXPECT_TRUE(GameInput::GetKeyDown(c.binding()));
    EXPECT_TRUE(GameInput::GetKey(c.binding()));
  }

  // Writing through a binding rebinds at once; a newly loaded save takes over at once.
  Fresh();
  // The binding functions return a reference into the live settings, which is why this assignment
  // shows up in the save data on the next line.
  GameInput::attackKey()[0] = KeyCode::X;
  EXPECT_EQ(SystemSetingSaveData::body().inputSeting.attackKey[0], KeyCode::X);
  EXPECT_EQ(GameInput::GetKeyUseCode(GameInput::attackKey()), KeyCode::X);
  // The settings hang off SystemSave::body, so a binding has to be fetched again after a load. A
  // reference kept from before would belong to the old save.
  SystemSave::body = std::make_shared<SystemSave>();
  EXPECT_EQ(GameInput::GetKeyUseCode(GameInput::attackKey()), KeyCode::J);
  // The array forms of the writers use the keyboard code whatever the device.
  eng::Pads::Connect("Xbox");
  GameInput::SetIsJoycon(true);
  GameInput::SetKeyDown(GameInput::attackKey());
  EXPECT_EQ(State(KeyCode::J), 1);
  EXPECT_EQ(State(Pad(2)), 0);
  EXPECT_EQ(GameInput::GetKeyUseCode({KeyCode::J}), KeyCode::None);  // too short for a pad
}

// An event is filed under each code of its binding, so it answers whichever device is used. The
// first half reads the key directly, the second lets Update do the reading.
TEST_F(GameInputTest, AFastEventSwallowsThePressAndRunsOnce) {
  int ran = 0;
  GameInput::AddKeyFastEvent(GameInput::attackKey(), Counter(ran));
  EXPECT_EQ(GameInput::keyCodeList, (std::vector<KeyCode>{KeyCode::J, Pad(2), Pad(0)}));
  GameInput::SetKeyDown(KeyCode::J);
  EXPECT_TRUE(GameInput::GetKey(GameInput::attackKey(), true));  // forced: no change
  EXPECT_EQ(ran, 0);
  // With the flag false, a read of a pressed key reports true once, runs the event and leaves the
  // key at -1. The next such read reports false and moves -1 to 0, so the event does not run twice
  // for one press.
  EXPECT_TRUE(GameInput::GetKey(GameInput::attackKey(), false));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(State(KeyCode::J), -1);
  EXPECT_FALSE(GameInput::GetKey(GameInput::attackKey(), false));
  EXPECT_EQ(State(KeyCode::J), 0);
  EXPECT_EQ(ran, 1);

  // Through the frames: down or held → swallowed with the event run, then idle.
  struct Frame {
    int before;  // J's state set by the touch controls, or -2 to leave it
    int after;
    int runs;
  };
  // The run counts are cumulative and start from the 1 left by the direct reads. Down gives run 2
  // and held gives run 3, each followed by a frame that only idles the key. A watched key at 3
  // goes to 0 in Update without a run and without waiting for the fixed step.
  const Frame frames[] = {{1, -1, 2}, {-2, 0, 2}, {2, -1, 3}, {-2, 0, 3}, {3, 0, 3}};
  for (const Frame& f : frames) {
    // Sets the state directly because SetKeyUp would also queue the timed reset. The marker -2 is
    // free for "leave it" since states run from -1 to 3.
    if (f.before != -2) GameInput::keyState[KeyCode::J] = f.before;
    GameInput::Update();
    EXPECT_EQ(State(KeyCode::J), f.after);
    EXPECT_EQ(ran, f.runs);
  }
}

// A code has one event at most: adding again replaces the action and does not list the code twice.
TEST_F(GameInputTest, FastEventsReplaceAreRemovedAndEndAtSceneStart) {
  int first = 0, second = 0;
  GameInput::AddKeyFastEvent({KeyCode::F}, Counter(first));
  GameInput::AddKeyFastEvent({KeyCode::F}, Counter(second));
  EXPECT_EQ(GameInput::keyCodeList.size(), 1u);
  GameInput::SetKeyDown(KeyCode::F);
  GameInput::Update();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  GameInput::RemoveKeyFastEvent({KeyCode::F, KeyCode::M});  // M has none: passed over
  EXPECT_TRUE(GameInput::keyCodeList.empty());
  // The Update above swallowed F, so the press has to be written again. With no event left, this
  // one stays down for ordinary readers.
  GameInput::SetKeyDown(KeyCode::F);
  GameInput::Update();
  EXPECT_EQ(State(KeyCode::F), 1);

  GameInput::AddKeyFastEvent({KeyCode::F}, Counter(first));
  GameInput::init();
  EXPECT_TRUE(GameInput::keyEventList.empty());
  EXPECT_EQ(GameInput::keyCodeList.size(), 1u);  // still watched, to no effect
  GameInput::Update();
  EXPECT_EQ(State(KeyCode::F), 1);  // a press held across the scene change stays
  EXPECT_EQ(first, 0);
}

// A's action adds an event while the events are being walked, which could invalidate the walk, so
// the rest of it is given up for that frame. B is not lost: its state stays 1 and its event runs
// on the next Update. A is at -1 by then and does not fire again.
TEST_F(GameInputTest, AnEventThatChangesTheEventsEndsTheWalkForTheFrame) {
  int a = 0, b = 0;
  GameInput::AddKeyFastEvent({KeyCode::A}, GameAction::Once([&] {
                               ++a;
                               GameInput::AddKeyFastEvent({KeyCode::C}, GameAction::Once([] {}));
                             }));
  GameInput::AddKeyFastEvent({KeyCode::B}, Counter(b));
  GameInput::SetKeyDown(KeyCode::A);
  GameInput::SetKeyDown(KeyCode::B);
  GameInput::Update();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(State(KeyCode::B), 1);
  GameInput::Update();
  EXPECT_EQ(b, 1);
}

// Gives an event a component method to be bound to, so that its owner can be destroyed while the
// event is still registered.
struct Window : eng::Component {
  int closes = 0;
  void Close() { ++closes; }
};

// Three events are walked in order: one throws, one has lost its owner, one is sound. Unlike an
// event that adds another, dropping the orphaned entry does not end the walk, so C still runs in
// the same frame.
TEST_F(GameInputTest, AFailingOrOrphanedEventDoesNotStopTheFrame) {
  int after = 0;
  GameInput::AddKeyFastEvent({KeyCode::A}, GameAction::Once([] { throw std::runtime_error("boom"); }));
  auto* window = eng::SceneObject::Create("Window")->Add<Window>();
  GameInput::AddKeyFastEvent({KeyCode::B}, GameAction::Bind<&Window::Close>(window));
  GameInput::AddKeyFastEvent({KeyCode::C}, Counter(after));
  // The window pointer is dead from here on and must not be used again. The event is left
  // registered on purpose, for Update to find.
  eng::DestroyNow(window->sceneObject());
  for (KeyCode k : {KeyCode::A, KeyCode::B, KeyCode::C}) GameInput::SetKeyDown(k);
  EXPECT_NO_THROW(GameInput::Update());
  EXPECT_TRUE(log->HasError("GameInput: fast event of A failed: boom"));
  EXPECT_EQ(after, 1);
  EXPECT_EQ(GameInput::keyEventList.count(KeyCode::B), 0u);  // its window is gone
  // The orphaned event did not run, so its key was not swallowed either and the press remains
  // available to others.
  EXPECT_EQ(State(KeyCode::B), 1);
}

// Each case sets a starting device and layout, feeds raw pads, axes and keys, runs one Update,
// then checks the device, the layout and whether listeners were told. Defaulted fields let a row
// name only what differs from an idle keyboard; designated initialisers must follow the
// declaration order.
TEST_F(GameInputTest, DeviceDetection) {
  // Each case starts on the keyboard with the Xbox layout unless it says otherwise.
  struct Case {
    const char* name = "";
    std::vector<std::string> pads{};
    bool startJoycon = false, startPs4 = false;
    std::vector<std::pair<std::string_view, float>> axes{};
    std::vector<KeyCode> held{};
    bool joycon = false, ps4 = false;
    int listenerRuns = 0;
  };
  // The 0.3 in the vertical stick row is enough to switch to the pad, though the bridge wants more
  // than 0.5 before it presses a move code. That row also starts on the other layout and ends on
  // Xbox, so the switch reads the layout from the pad's name again. In the one-character row, the
  // last name is several bytes long in UTF-8 yet is still passed over: length counts characters.
  const Case cases[] = {
      {.name = "an Xbox pad's stick",
       .pads = {"XBOX Wireless Controller"},
       .axes = {{"Horizontal", 0.7f}},
       .joycon = true,
       .listenerRuns = 1},
      {.name = "another pad's d-pad",
       .pads = {"Wireless Controller"},
       .axes = {{"6th Axis", -1}},
       .joycon = true,
       .ps4 = true,
       .listenerRuns = 1},
      {.name = "the vertical stick",
       .pads = {"Xbox"},
       .startPs4 = true,
       .axes = {{"Vertical", 0.3f}},
       .joycon = true,
       .listenerRuns = 1},
      {.name = "a pad button held", .pads = {"Xbox"}, .held = {Pad(3)}, .joycon = true, .listenerRuns = 1},
      {.name = "a keyboard key while on the pad",
       .pads = {"Xbox"},
       .startJoycon = true,
       .held = {KeyCode::J},
       .listenerRuns = 1},
      {.name = "a mouse click while on the pad", .startJoycon = true, .held = {KeyCode::Mouse0}, .listenerRuns = 1},
      {.name = "nothing pressed on the pad", .pads = {"Xbox"}, .startJoycon = true, .joycon = true},
      {.name = "nothing pressed on the keyboard", .pads = {"Xbox"}},
      {.name = "a key and a pad button: the pad",
       .pads = {"Xbox"},
       .held = {KeyCode::J, Pad(0)},
       .joycon = true,
       .listenerRuns = 1},
      {.name = "the same device again",
       .pads = {"Xbox"},
       .startJoycon = true,
       .axes = {{"Horizontal", 1}},
       .joycon = true},
      {.name = "7th Axis does not count for the other layout",
       .pads = {"Wireless Controller"},
       .startPs4 = true,
       .axes = {{"7th Axis", 1}},
       .ps4 = true},
      {.name = "PS4_8th_Axis does",
       .pads = {"Wireless Controller"},
       .startPs4 = true,
       .axes = {{"PS4_8th_Axis", 1}},
       .joycon = true,
       .ps4 = true,
       .listenerRuns = 1},
      {.name = "PS4_8th_Axis does not for the Xbox layout", .pads = {"Xbox"}, .axes = {{"PS4_8th_Axis", 1}}},
      {.name = "the last named pad decides",
       .pads = {"Xbox One", "DualSense"},
       .axes = {{"Horizontal", 1}},
       .joycon = true,
       .ps4 = true,
       .listenerRuns = 1},
      {.name = "names of one character are passed over",
       .pads = {"Xbox One", "x", "手"},
       .startPs4 = true,
       .axes = {{"Horizontal", 1}},
       .joycon = true,
       .listenerRuns = 1},
      {.name = "a gone pad's empty slot is passed over",
       .pads = {"Wireless Controller", ""},
       .axes = {{"Horizontal", 1}},
       .joycon = true,
       .ps4 = true,
       .listenerRuns = 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.startJoycon) GameInput::SetIsJoycon(true);
    // Written after SetIsJoycon, which may settle the layout itself, so that the case's own
    // starting layout stands.
    GameInput::isPS4Ctrl = c.startPs4;
    for (const auto& name : c.pads) {
      // An empty name in the table means a pad that was connected and then removed, which leaves
      // its slot behind without a name.
      const int slot = eng::Pads::Connect(name.empty() ? "gone" : name);
      if (name.empty()) eng::Pads::Disconnect(slot);
    }
    for (const auto& [axis, v] : c.axes) eng::Axes::Set(axis, v);
    for (KeyCode k : c.held) eng::Keys::Press(k);
    int runs = 0;
    // Added after the starting device is set, so that switch is not counted and runs covers only
    // what Update does. Staying on the same device gives 0.
    GameInput::AddUpTipKey(Counter(runs));
    GameInput::Update();
    EXPECT_EQ(GameInput::isJoycon(), c.joycon);
    EXPECT_EQ(GameInput::isPS4Ctrl, c.ps4);
    EXPECT_EQ(runs, c.listenerRuns);
  }
}

// Listeners run on a change of device, in the order they were added, and one that throws is logged
// without holding back the next.
TEST_F(GameInputTest, DeviceListenersAreListedOnceAndGuarded) {
  int a = 0, b = 0;
  // Kept in a variable because both the duplicate check and the removal below have to be given the
  // same action.
  const GameAction listener = Counter(a);
  GameInput::AddUpTipKey(listener);
  GameInput::AddUpTipKey(listener);
  GameInput::AddUpTipKey(GameAction::Once([] { throw std::runtime_error("tip"); }));
  GameInput::AddUpTipKey(Counter(b));
  GameInput::SetIsJoycon(true);
  EXPECT_EQ(a, 1);  // once, though added twice
  EXPECT_EQ(b, 1);  // after the one that failed
  EXPECT_TRUE(log->HasError("tip"));
  GameInput::RemoveUpTipKey(listener);
  // Switching back is a change too, so b rises to 2 while the removed listener stays at 1. The
  // throwing one is still listed and runs again before b.
  GameInput::SetIsJoycon(false);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  GameManager::LoadSceneClaer();  // a normal scene change empties them
  EXPECT_TRUE(GameInput::upkeyAcionList.empty());
}

// Fresh has already called init once, so the second call here stands for a later scene: it must
// keep key states and must not add to its lists a second time.
TEST_F(GameInputTest, SceneStartKeepsStatesAndListsEveryCode) {
  // K is idle, so without the flag this hold would be ignored and there would be no state to carry
  // over.
  GameInput::SetKeyHold(KeyCode::K, true);
  GameInput::init();
  EXPECT_EQ(State(KeyCode::K), 2);
  // Sixteen after two calls of init shows the list is rebuilt, not extended to 32. The assertion
  // also guards front() and back(), which are undefined on an empty vector.
  ASSERT_EQ(GameInput::joyconList.size(), 16u);
  EXPECT_EQ(GameInput::joyconList.front(), Pad(0));
  EXPECT_EQ(GameInput::joyconList.back(), Pad(15));
  for (const auto& e : eng::AllKeyCodes()) EXPECT_EQ(GameInput::keyState.count(e.code), 1u) << e.name;

  // A code no list holds (from a hand-edited save) reads false, logged once.
  const auto odd = static_cast<KeyCode>(999);
  EXPECT_FALSE(GameInput::GetKey(odd));
  EXPECT_FALSE(GameInput::GetKeyDown(odd));
  // Both reads above met the missing code, yet only the first is logged, so polling it each frame
  // does not flood the log.
  EXPECT_EQ(log->Count("GameInput: key 999 has no state"), 1);
  GameInput::SetKeyDown(odd);  // writing gives it a state
  EXPECT_TRUE(GameInput::GetKeyDown(odd));
}

TEST_F(GameInputTest, TheDragHelperReadsThePointer) {
  // Stops the test here if no pointer reader is installed, since it is called below.
  ASSERT_TRUE(HoladManager::pointer);
  eng::Pointer::SetScreenSize(1280, 720);
  eng::Pointer::MoveTo({640, 360});
  eng::Pointer::SetPrimary(true);
  // The press belongs to the frame before this call and the release to the one after it, so
  // releasedThisFrame is true when the helper reads the pointer.
  eng::Pointer::BeginFrame();
  eng::Pointer::SetPrimary(false);
  const HoladManager::PointerState p = HoladManager::pointer();
  EXPECT_FLOAT_EQ(p.position.x, 640);
  EXPECT_FLOAT_EQ(p.position.y, 360);
  EXPECT_TRUE(p.releasedThisFrame);
  EXPECT_FLOAT_EQ(p.screenWidth, 1280);
}

}  // namespace
