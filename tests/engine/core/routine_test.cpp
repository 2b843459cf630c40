/*
 * Drives coroutine routines on a component through simulated frames and reads back the steps they
 * logged. A routine runs at once up to its first wait when it is started, and from then on it
 * moves only as the fixture's Frames call advances the world. Steps that carry the frame number
 * show in which frame a wait ended, and the global routine count shows that finished or stopped
 * routines are gone.
 */
#include "engine/core/routine.hpp"
#include "engine/core/async_operation.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "tests/support/headless_world.hpp"

namespace {

class Host : public eng::Component {
 public:
  std::vector<std::string> steps;
  // Shared with the waiting routine, so the test can finish the very operation that Script awaits.
  std::shared_ptr<eng::AsyncOperation> op = std::make_shared<eng::AsyncOperation>();

  eng::Routine Script() {
    steps.push_back("start");
    co_await eng::NextFrame();
    steps.push_back("next:" + std::to_string(eng::Clock::frameCount));
    co_await eng::Wait(0.09f);
    steps.push_back("waited:" + std::to_string(eng::Clock::frameCount));
    co_await eng::EndOfFrame();
    steps.push_back("end:" + std::to_string(eng::Clock::frameCount));
    co_await eng::WaitFor(op);
    steps.push_back("op");
  }
  // It has no end of its own, so a routine count of zero means that something else stopped it.
  eng::Routine Forever() {
    for (;;) {
      steps.push_back("tick");
      co_await eng::NextFrame();
    }
  }
  eng::Routine StopsItself() {
    steps.push_back("before");
    co_await eng::NextFrame();
    StopAllRoutines();
    steps.push_back("after-stop");  // the routine still runs to its next wait
    co_await eng::NextFrame();
    steps.push_back("never");
  }
};

using RoutineTest = testing_support::HeadlessWorld;

TEST_F(RoutineTest, EveryWaitResumesAtItsPoint) {
  auto* h = eng::SceneObject::Create("H")->Add<Host>();
  h->StartRoutine(h->Script());
  EXPECT_EQ(h->steps, (std::vector<std::string>{"start"}));
  Frames(1);  // frame 0
  EXPECT_EQ(h->steps.back(), "next:0");
  Frames(6);  // 0.09 s of scaled time ends in the sixth frame
  // The end-of-frame wait resumes after the same frame's drawing.
  EXPECT_EQ(h->steps, (std::vector<std::string>{"start", "next:0", "waited:6", "end:6"}));
  // The operation is unfinished, so these frames must add no step.
  Frames(3);
  EXPECT_EQ(h->steps.back(), "end:6");
  h->op->Finish();
  Frames(1);
  EXPECT_EQ(h->steps.back(), "op");
  EXPECT_EQ(eng::Routines::Count(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsHaltAtTimeScaleZero) {
  auto* h = eng::SceneObject::Create("H")->Add<Host>();
  h->StartRoutine(h->Script());
  Frames(1);
  eng::Clock::timeScale = 0;
  Frames(100);
  EXPECT_EQ(h->steps.back(), "next:0");
  eng::Clock::timeScale = 1;
  Frames(7);
  ASSERT_GE(h->steps.size(), 3u);
  // The wait begins in frame 0, frames 1 to 100 are halted, and the sixth running frame is 106.
  EXPECT_EQ(h->steps[2], "waited:106");  // 100 frames at scale 0 did not count
}

TEST_F(RoutineTest, RoutinesEndWithTheirHost) {
  auto* o = eng::SceneObject::Create("H");
  auto* h = o->Add<Host>();
  h->StartRoutine(h->Forever());
  Frames(2);
  // One tick comes from the start itself and one from each of the two frames.
  EXPECT_EQ(h->steps.size(), 3u);
  o->SetActive(false);  // deactivation ends them
  Frames(2);
  EXPECT_EQ(h->steps.size(), 3u);
  EXPECT_EQ(eng::Routines::Count(), 0u);
  o->SetActive(true);
  h->StartRoutine(h->Forever());
  eng::DestroyNow(o);
  // The host is destroyed by now, so only the count is read, not its steps.
  Frames(2);
  EXPECT_EQ(eng::Routines::Count(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
  auto* h = eng::SceneObject::Create("H")->Add<Host>();
  h->StartRoutine(h->StopsItself());
  Frames(3);
  EXPECT_EQ(h->steps, (std::vector<std::string>{"before", "after-stop"}));
  EXPECT_EQ(eng::Routines::Count(), 0u);
}

}  // namespace
