/*
 * Drives a state machine through short scripts of parameter changes and frames, then checks which
 * state it shows and how long that state has run. SetUp builds five states, each with a parameter
 * of the same name. Changes made between two frames are judged together on the next frame, so the
 * place of a frame in a script is part of the case.
 */
#include "engine/anim/anim_state_machine.hpp"

#include <gtest/gtest.h>

#include <new>

#include "engine/core/clock.hpp"
#include "tests/engine/anim/anim_test_support.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using anim_test::Clip;
using anim_test::Controller;

class AnimStateMachineTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    auto loop = Clip(R"({"length": 1, "loop": true})");
    auto once = Clip(R"({"length": 1})");
    // Short enough to end within the trigger test: 0.2 s is 12 frames of 1/60 s.
    auto brief = Clip(R"({"length": 0.2})", "Anim/Test/Open");
    controller = Controller({{"Stand", loop}, {"Run", loop}, {"Attack", once}, {"Hit", once}, {"Open", brief}});
    hero = eng::SceneObject::Create("Hero");
    machine = hero->Add<eng::AnimStateMachine>();
    machine->controller = controller;
  }

  // "+Name" raises, "-Name" lowers, "+" raises "", "!Name" fires a trigger, "|" runs a frame.
  void Apply(const std::vector<std::string>& ops) {
    for (const std::string& op : ops) {
      if (op == "|")
        Frames(1);
      else if (op[0] == '+')
        machine->SetBool(op.substr(1), true);
      else if (op[0] == '-')
        machine->SetBool(op.substr(1), false);
      else if (op[0] == '!')
        machine->SetTrigger(op.substr(1));
    }
    // The closing frame lets the last changes be picked up. Even an empty script therefore runs
    // one frame, and expected times must count it.
    Frames(1);
  }

  std::shared_ptr<eng::AnimController> controller;
  eng::SceneObject* hero = nullptr;
  eng::AnimStateMachine* machine = nullptr;
};

struct RuleCase {
  const char* what;
  std::vector<std::string> ops;
  const char* expected;
};

TEST_F(AnimStateMachineTest, TheMostRecentlyRaisedBoolPicksTheState) {
  const RuleCase cases[] = {
      {"nothing raised shows the default", {}, "Stand"},
      {"one bool", {"+Run"}, "Run"},
      {"the later of two raised bools", {"+Run", "+Attack"}, "Attack"},
      {"lowering the newest falls back to the older raised one", {"+Run", "+Attack", "|", "-Attack"}, "Run"},
      {"a bool left raised does not hold the state", {"+Hit", "|", "+Stand"}, "Stand"},
      {"raising a bool already up counts again", {"+Hit", "|", "+Stand", "|", "+Hit"}, "Hit"},
      {"raising \"\" shows the default", {"+Run", "|", "+"}, "Stand"},
      {"every bool lowered shows the default", {"+Run", "|", "-Run"}, "Stand"},
      {"raised and lowered within a frame", {"+Attack", "-Attack"}, "Stand"},
      {"an unknown bool changes nothing", {"+Run", "|", "+Jmp"}, "Run"},
  };
  for (const RuleCase& c : cases) {
    hero->SetActive(false);  // enabling again resets every parameter
    hero->SetActive(true);
    Apply(c.ops);
    EXPECT_EQ(machine->CurrentStateName(), c.expected) << c.what;
  }
  EXPECT_EQ(log->Count("no parameter \"Jmp\""), 1);
}

TEST_F(AnimStateMachineTest, ReRaisingTheCurrentStateKeepsItsClipUnlessMarkedToRestart) {
  Apply({"+Attack", "|", "|"});
  float before = machine->StateTime();
  Apply({"-Attack", "+Attack"});  // the game's state setter lowers, then raises again
  EXPECT_EQ(machine->CurrentStateName(), "Attack");
  // A restart would have put the time back to one frame, below the three frames already counted in
  // before.
  EXPECT_GT(machine->StateTime(), before);

  controller->states[3].restartOnRaise = true;  // "Hit"
  Apply({"+Hit", "|", "|", "|"});
  // Three frames from the script and the closing one make four; after the next raise only the
  // closing frame counts, hence 1/60.
  EXPECT_NEAR(machine->StateTime(), 4 / 60.0f, 1e-4f);
  Apply({"+Hit"});
  EXPECT_NEAR(machine->StateTime(), 1 / 60.0f, 1e-4f);
}

TEST_F(AnimStateMachineTest, ATriggerPlaysItsStateOnceThenGivesWay) {
  Apply({"+Run", "!Open"});
  EXPECT_EQ(machine->CurrentStateName(), "Open");
  EXPECT_TRUE(machine->GetBool("Open"));
  // With the frame Apply ran this makes 13 frames, about 0.217 s, so the clip has ended and the
  // bool is down. The return to Run is checked one frame later.
  Frames(12);  // 0.2 s of the trigger's clip
  EXPECT_FALSE(machine->GetBool("Open"));
  Frames(1);
  EXPECT_EQ(machine->CurrentStateName(), "Run");
}

TEST_F(AnimStateMachineTest, SpeedZeroAndTimeScaleZeroFreezeEverything) {
  Apply({"+Run", "|"});
  float at = machine->StateTime();
  machine->speed = 0;
  Apply({"+Attack", "|", "|"});
  EXPECT_EQ(machine->CurrentStateName(), "Run");  // no pick while frozen
  EXPECT_EQ(machine->StateTime(), at);

  // Speed is back to normal, so the zero time scale alone must hold back the pick. The raise of
  // Attack made during the freeze is kept and decides the state once time moves.
  machine->speed = 1;
  eng::Clock::timeScale = 0;
  Frames(5);
  EXPECT_EQ(machine->CurrentStateName(), "Run");
  eng::Clock::timeScale = 1;
  machine->speed = 2;
  Frames(1);
  EXPECT_EQ(machine->CurrentStateName(), "Attack");
  EXPECT_NEAR(machine->StateTime(), 2 / 60.0f, 1e-4f);
}

TEST_F(AnimStateMachineTest, AMachineWithoutAssetLogsOnceAndDoesNothing) {
  machine->controller = nullptr;
  machine->SetBool("Run", true);
  Frames(3);
  EXPECT_EQ(machine->CurrentStateName(), "");
  EXPECT_EQ(log->Count("AnimStateMachine on \"Hero\": no state machine asset"), 1);
}

// One fixed place for a controller while it is free, so a new controller takes a freed one's
// address, as the allocator may do at any time.
struct ControllerSlot {
  alignas(eng::AnimController) unsigned char bytes[sizeof(eng::AnimController)];
  bool busy = false;
} slot;

// Builds a copy of the model inside the slot and returns a handle whose deleter destroys the copy
// and marks the slot free. While the slot is taken a call makes an ordinary heap copy, so the
// address is reused only after the last handle to the previous copy is gone.
std::shared_ptr<eng::AnimController> InSlotIfFree(const eng::AnimController& model) {
  if (slot.busy) return std::make_shared<eng::AnimController>(model);
  slot.busy = true;
  return {new (slot.bytes) eng::AnimController(model), [](eng::AnimController* c) {
            c->~AnimController();
            slot.busy = false;
          }};
}

TEST_F(AnimStateMachineTest, ANewControllerWhereAFreedOneWasStartsFromScratch) {
  auto model = Controller({{"Stand", nullptr}, {"Run", nullptr}});
  machine->controller = InSlotIfFree(*model);
  Apply({"+Run"});
  ASSERT_EQ(machine->CurrentStateName(), "Run");
  machine->controller = nullptr;  // the machine's was the only handle
  machine->controller = InSlotIfFree(*model);
  // Checked before a frame runs: a machine that told controllers apart by address alone would
  // still show the old Run here.
  EXPECT_FALSE(machine->GetBool("Run"));
  EXPECT_EQ(machine->CurrentStateName(), "");
  Frames(1);
  EXPECT_EQ(machine->CurrentStateName(), "Stand");
}

}  // namespace
