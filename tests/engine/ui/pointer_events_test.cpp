/*
 * Feeds touches, mouse moves and keys into a small UI scene and checks which listeners hear which
 * pointer events, and in what order. Input is queued first and takes effect when Frames runs;
 * listeners then append strings such as "B:down" to the shared events list, which a test clears
 * between steps to see one frame at a time. One frame must be drawn before the first input,
 * because hits are tested against what was drawn.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "engine/input/key_code.hpp"
#include "engine/ui/ui_scroll.hpp"
#include "tests/support/ui_world.hpp"

namespace {

using eng::Vec2;
using testing_support::RectDef;

// Screen points of the scene below.
constexpr Vec2 kButton{640, 360};
// C sits 300 to the right of the centre and PanelLabel 300 to the left: 640 + 300 = 940 and 640 -
// 300 = 340.
constexpr Vec2 kOther{940, 360};
constexpr Vec2 kPanelLabel{340, 360};
// Panel's rect covers this point as well, but it has no image, so nothing is hit here.
constexpr Vec2 kNothing{100, 100};

class PointerEventsTest : public testing_support::UiWorld {
 public:
  // "B" (a button at the centre, with an "Icon" image inside it that has no listener), "C" (a
  // button 300 to the right) and "Panel" (click listener only) holding the image "PanelLabel".
  void BuildScene() {
    auto* canvas = MakeCanvas("Canvas");
    auto* b = MakeImage("B", canvas->sceneObject(), {});
    Listen(b->sceneObject());
    MakeImage("Icon", b->sceneObject(), testing_support::Centred({40, 40}));
    auto* c = MakeImage("C", canvas->sceneObject(), testing_support::Centred({100, 100}, {300, 0}));
    Listen(c->sceneObject());
    auto* panel = MakeRect("Panel", canvas->sceneObject(), testing_support::Centred({1280, 720}));
    Listen(panel->sceneObject(), eng::kPointerClick);
    MakeImage("PanelLabel", panel->sceneObject(), testing_support::Centred({100, 100}, {-300, 0}));
  }
};

struct Step {
  // May be empty, for a frame that passes without input.
  std::function<void(PointerEventsTest&)> input;
  // The complete list for the frame in order, so an extra event fails as surely as a missing one.
  std::vector<std::string> expected;
};

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
};

TEST_F(PointerEventsTest, PressReleaseClickEnterAndExitArriveInOrder) {
  // The returned functions run long after these parameters are gone, so they capture by value.
  auto touch = [](int finger, Vec2 at, const char* what) {
    return [=](PointerEventsTest& t) { t.Touch(finger, at, what); };
  };
  // Puts two inputs into the same frame. The [=] copies the functions that a and b refer to, which
  // may be temporaries.
  auto both = [](const std::function<void(PointerEventsTest&)>& a, const std::function<void(PointerEventsTest&)>& b) {
    return [=](PointerEventsTest& t) {
      a(t);
      b(t);
    };
  };
  auto mouse = [](Vec2 at) { return [=](PointerEventsTest& t) { t.MouseTo(at); }; };
  auto right = [](bool down) { return [=](PointerEventsTest& t) { t.Key(eng::KeyCode::Mouse1, down); }; };
  // Each row runs its steps one frame apart. A lifted finger no longer points at anything, so its
  // exit follows the up and click, while a mouse stays and keeps hovering. With two fingers on B,
  // enter comes with the first and exit with the last to leave. In the last row the ended touch
  // takes the hover away, and the mouse enters again only when it moves by a pixel.
  const SequenceCase cases[] = {
      {"tap",
       {{touch(0, kButton, "begin"), {"B:enter", "B:down"}},
        {touch(0, kButton, "end"), {"B:up", "B:click", "B:exit"}}}},
      {"a press on a graphic without a listener goes to the button holding it",
       {{touch(0, kButton + Vec2{5, 5}, "begin"), {"B:enter", "B:down"}},
        {touch(0, kButton + Vec2{5, 5}, "end"), {"B:up", "B:click", "B:exit"}}}},
      {"released elsewhere: up, no click",
       {{touch(0, kButton, "begin"), {"B:enter", "B:down"}},
        {touch(0, kOther, "move"), {"B:exit", "C:enter"}},
        {touch(0, kOther, "end"), {"B:up", "C:exit"}}}},
      {"pressed elsewhere and slid on: neither up nor click",
       {{touch(0, kNothing, "begin"), {}},
        {touch(0, kButton, "move"), {"B:enter"}},
        {touch(0, kButton, "end"), {"B:exit"}}}},
      {"down and up within one frame",
       {{both(touch(0, kButton, "begin"), touch(0, kButton, "end")),
         {"B:enter", "B:down", "B:up", "B:click", "B:exit"}}}},
      {"two fingers on one button: one enter, one exit",
       {{touch(0, kButton, "begin"), {"B:enter", "B:down"}},
        {touch(1, kButton, "begin"), {"B:down"}},
        {touch(0, kButton, "end"), {"B:up", "B:click"}},
        {touch(1, kButton, "end"), {"B:up", "B:click", "B:exit"}}}},
      {"two fingers on two buttons at once",
       {{both(touch(0, kButton, "begin"), touch(1, kOther, "begin")), {"B:enter", "B:down", "C:enter", "C:down"}},
        {touch(1, kOther, "end"), {"C:up", "C:click", "C:exit"}},
        {touch(0, kButton, "end"), {"B:up", "B:click", "B:exit"}}}},
      {"a cancelled touch does not click",
       {{touch(0, kButton, "begin"), {"B:enter", "B:down"}}, {touch(0, kButton, "cancel"), {"B:up", "B:exit"}}}},
      {"the click listener up the tree takes the press",
       {{touch(0, kPanelLabel, "begin"), {}}, {touch(0, kPanelLabel, "end"), {"Panel:click"}}}},
      {"mouse hover and a right click",
       {{mouse(kButton), {"B:enter"}},
        {right(true), {"B:down:Right"}},
        {right(false), {"B:up:Right", "B:click:Right"}},
        {mouse(kNothing), {"B:exit"}}}},
      {"the mouse's primary button as a finger, without a second enter",
       {{mouse(kButton), {"B:enter"}},
        {touch(0, kButton, "begin"), {"B:down"}},
        {touch(0, kButton, "end"), {"B:up", "B:click", "B:exit"}},
        {{}, {}},
        {mouse(kButton + Vec2{1, 0}), {"B:enter"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BuildScene();
    Frames(1);  // lay out and draw once: events hit what was drawn
    int frame = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE("frame " + std::to_string(++frame));
      // Drops what the previous step, or the clean-up of the previous case, left behind.
      events.clear();
      // Calling an empty std::function would throw.
      if (step.input) step.input(*this);
      Frames(1);
      EXPECT_EQ(events, step.expected);
    }
    eng::Scene::ResetAll();
    // The scene is gone by now, so cancelling both fingers reaches no target but keeps a held
    // press from leaking into the next case.
    for (int id : {0, 1}) Touch(id, {}, "cancel");
    Frames(1);
  }
}

TEST_F(PointerEventsTest, ATargetDestroyedWhilePressedGetsNothingMore) {
  BuildScene();
  Frames(1);
  Touch(0, kButton, "begin");
  Frames(1);
  events.clear();
  // The object goes at once, between press and release, so the up, click and exit have no
  // receiver.
  eng::DestroyNow(eng::Scene::FindByName("B"));
  Touch(0, kButton, "end");
  Frames(1);
  EXPECT_TRUE(events.empty());
  // The next press lands on what lies there now: nothing.
  Touch(0, kButton, "begin");
  Touch(0, kButton, "end");
  Frames(1);
  EXPECT_TRUE(events.empty());
}

// Throws on every press and asks for no other event, so the rest of the sequence passes it by.
class Thrower : public eng::Component, public eng::UiPointerListener {
 public:
  std::uint32_t ListenedPointerEvents() const override { return eng::kPointerDown; }
  void OnPointerDown(const eng::PointerEvent&) override { throw std::runtime_error("boom"); }
};

TEST_F(PointerEventsTest, AThrowingListenerIsLoggedAndTheOthersStillHearTheEvent) {
  BuildScene();
  // B now has two listeners, one that records and one that throws. The throw must neither lose
  // B:down nor stop the up, click and exit due in the same frame.
  eng::Scene::FindByName("B")->Add<Thrower>();
  Frames(1);
  Touch(0, kButton, "begin");
  Touch(0, kButton, "end");
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"B:enter", "B:down", "B:up", "B:click", "B:exit"}));
  EXPECT_TRUE(log->HasError("OnPointerDown of"));
}

TEST_F(PointerEventsTest, ADragOnAButtonInAScrollViewScrollsInsteadOfClicking) {
  auto* canvas = MakeCanvas("Canvas");
  auto* view = MakeImage("View", canvas->sceneObject(), testing_support::Centred({200, 200}));
  auto* scroll = view->sceneObject()->Add<eng::UiScroll>();
  // The view records drag events only, so its own enter or down would not show up in the lists
  // below.
  Listen(view->sceneObject(), eng::kDragEvents);
  scroll->horizontal = false;
  // Content 600 high in a view 200 high leaves 600 - 200 = 400 to scroll, the bottom limit checked
  // below.
  auto* content = MakeRect("Content", view->sceneObject(), {{0, 1}, {0, 1}, {0, 1}, {200, 600}, {}});
  scroll->content = content;
  auto* button = MakeImage("Item", content->sceneObject(), {{0, 1}, {0, 1}, {0, 1}, {200, 100}, {}});
  Listen(button->sceneObject());
  Frames(1);
  // The view spans y 260 to 460 on screen, and the item fills its top 100, so y 300 is inside.
  const Vec2 start{640, 300};  // inside the first item
  Touch(0, start, "begin");
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Item:enter", "Item:down"}));
  events.clear();
  Touch(0, start + Vec2{4, -5}, "move");  // under the drag threshold
  Frames(1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(content->anchoredPosition(), (Vec2{0, 0}));
  Touch(0, start + Vec2{4, -40}, "move");  // dragged up by 40 pixels
  Frames(1);
  // Once the drag starts, the button gets its up without a click and the view takes over the
  // finger.
  EXPECT_EQ(events, (std::vector<std::string>{"Item:up", "View:begin-drag", "View:drag"}));
  // The offset counts from the press, not from where the threshold was passed: 300 - 260 = 40,
  // including the first 5 pixels.
  EXPECT_NEAR(content->anchoredPosition().y, 40, 1e-3f) << "the content follows the finger, vertically only";
  EXPECT_EQ(content->anchoredPosition().x, 0);
  events.clear();
  Touch(0, start + Vec2{4, 500}, "move");  // far down: held at the top
  Frames(1);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
  Touch(0, start + Vec2{4, -2000}, "move");  // far up: held at the bottom
  Frames(1);
  EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3f);
  events.clear();
  // The release lies over the item again, yet the press already ended for it when the drag began.
  Touch(0, start, "end");  // back where it began, and up: the last move still drags
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"View:drag", "View:end-drag"})) << "no click after a drag";
}

}  // namespace
