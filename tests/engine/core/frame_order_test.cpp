/*
 * Records what one frame does and in which order. Phase hooks, component callbacks and a coroutine
 * append a word to the shared list order as they run, so the list mirrors the frame's phases. A
 * warm-up frame takes care of first-time work, then the list is cleared and a second frame, with a
 * touch waiting, is compared with the expected sequence.
 */
#include "engine/core/clock.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/touches.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/ui_image.hpp"
#include "tests/support/headless_world.hpp"

namespace {

std::vector<std::string> order;

class Probe : public eng::Component {
 public:
  void OnEnabled() override { StartRoutine(Loop()); }
  void OnFixedStep() override { order.push_back("fixed"); }
  void OnFrame() override { order.push_back("frame"); }
  void OnLateFrame() override { order.push_back("late"); }
  // One round spans a single frame: it wakes in the routine phase, then again at the frame's end,
  // so a frame adds both words once.
  eng::Routine Loop() {
    for (;;) {
      co_await eng::NextFrame();
      order.push_back("routine");
      co_await eng::EndOfFrame();
      order.push_back("end-of-frame");
    }
  }
};

class First : public eng::Component {
 public:
  // Lower numbers run earlier, and Probe keeps the default.
  int ExecutionOrder() const override { return -100; }
  void OnFrame() override { order.push_back("first"); }
};

class PointerProbe : public eng::Component, public eng::UiPointerListener {
 public:
  // Asks for presses alone, so the one touch can add one "pointer".
  std::uint32_t ListenedPointerEvents() const override { return eng::kPointerDown; }
  void OnPointerDown(const eng::PointerEvent&) override { order.push_back("pointer"); }
};

// Asks the Input hook for a single touch. The hook clears it, as it goes on running in later
// frames.
bool touchNextFrame = false;

using FrameOrderTest = testing_support::HeadlessWorld;

TEST_F(FrameOrderTest, OneFrameRunsInTheDocumentedOrder) {
  static bool hooked = false;
  // The hooks are not removed after the test, so registering them again on a repeated run in the
  // same process would record each phase twice.
  if (!hooked) {
    hooked = true;
    eng::World::AddPhaseHook(eng::FramePhase::Input, [] {
      order.push_back("input");
      if (touchNextFrame) eng::Touches::Begin(0, {640, 360});  // the screen's centre
      touchNextFrame = false;
    });
    eng::World::AddPhaseHook(eng::FramePhase::PhysicsStep, [] { order.push_back("physics"); });
    eng::World::AddPhaseHook(eng::FramePhase::AfterFrame, [] { order.push_back("anim"); });
    eng::World::AddPhaseHook(eng::FramePhase::Render, [] { order.push_back("render"); });
  }
  eng::SceneObject::Create("P")->Add<Probe>();
  eng::SceneObject::Create("G")->Add<First>();  // created later, runs first by its order
  auto* canvas = eng::SceneObject::Create("Canvas");
  canvas->Add<eng::Canvas>();
  auto* button = eng::SceneObject::Create("Button", canvas);
  button->Add<eng::UiImage>();
  button->Add<PointerProbe>();
  Frames(1);
  order.clear();
  touchNextFrame = true;
  // The warm-up left 1/60 s over; with 0.02 s more, about 0.037 s is due. That holds one fixed
  // step of 0.02 s, so "fixed" and "physics" appear exactly once.
  Frames(1, 0.02f);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "pointer", "fixed", "physics", "first", "frame", "routine",
                                             "anim", "late", "render", "end-of-frame"}));
  // The touch was begun but not ended, so it is dropped before another test can see it.
  eng::Touches::Clear();
}

}  // namespace
