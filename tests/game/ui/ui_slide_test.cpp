// The scrollbar: the handle's size from the view and content heights, idling where there is
// nothing to scroll, dragging within both ends, and following a content moved by other means.
#include "game/ui/ui_slide.hpp"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/input/pointer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "tests/support/game_world.hpp"

namespace {

using eng::SceneObject;

// Drives a hand-built scrollbar through the static pointer state and the handle's own listener, so
// no hit test on the handle is involved.
class SlideTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    canvas = SceneObject::Create("Canvas");
    canvas->Add<eng::Canvas>();
  }
  void TearDown() override {
    // The pointer state is static, so a button left down here would still be held when the next
    // test starts.
    eng::Pointer::Clear();
    GameWorld::TearDown();
  }

  // A view `view` high holding a content `content` high, and a track `track` high with its handle.
  UI_Slide* Make(float view, float content, float track) {
    auto* viewport = TopRect("View", canvas, {300, view});
    this->content = TopRect("Content", viewport->sceneObject(), {300, content});
    auto* trackRect = TopRect("Track", canvas, {20, track});
    // The starting height of 10 matches none of the expected sizes, so a right height can only
    // come from init.
    handle = TopRect("Handle", trackRect->sceneObject(), {20, 10});
    auto* slide = trackRect->sceneObject()->Add<UI_Slide>();
    // The handle has to be assigned before init, which resizes it straight away; the first test
    // reads the new height without running a frame.
    slide->siledBar = handle;
    slide->init(this->content);
    return slide;
  }
  static eng::UiRect* TopRect(const std::string& name, SceneObject* parent, eng::Vec2 size) {
    auto* r = SceneObject::Create(name, parent)->Add<eng::UiRect>();
    // Equal top anchors and a top pivot make the size delta the real size and put y = 0 at the
    // top: the handle moves down with negative y, while the content scrolls with positive y.
    r->SetAnchorMin({0.5f, 1});
    r->SetAnchorMax({0.5f, 1});
    r->SetPivot({0.5f, 1});
    r->SetSizeDelta(size);
    r->SetAnchoredPosition({0, 0});
    return r;
  }
  void Press(float y) {
    eng::Pointer::MoveTo({10, y});
    eng::Pointer::SetPrimary(true);
    // Calling onDown directly starts the drag at the pointer position set just above, and no frame
    // runs until PointerTo.
    UIEventListener::Get(handle->sceneObject())->onDown();
  }
  void PointerTo(float y) {
    eng::Pointer::MoveTo({10, y});
    Frames(1);
  }
  float HandleY() const { return handle->anchoredPosition().y; }
  float ContentY() const { return content->anchoredPosition().y; }

  SceneObject* canvas = nullptr;
  eng::UiRect* content = nullptr;
  eng::UiRect* handle = nullptr;
};

TEST_F(SlideTest, TheHandleTakesTheViewsShareOfTheTrackAtLeastFiftyAndIdlesWithNothingToScroll) {
  struct Case {
    const char* what;
    float view, content, track;
    float handle, maxL, maxDeep;
  };
  // The handle is view / content * track with the ratio held at 1 and a floor of 50: 400 / 1600 *
  // 500 = 125, while 400 / 100000 * 500 = 2 becomes 50. maxL is the track left over and maxDeep
  // the content left over, neither below 0, so a track of 30 under a handle of 50 gives 0 rather
  // than -20.
  const Case cases[] = {
      {"a quarter in view", 400, 1600, 500, 125, 375, 1200},
      {"a long content: the floor of 50", 400, 100000, 500, 50, 450, 99600},
      {"content as tall as the view: ratio 1", 400, 400, 500, 500, 0, 0},
      {"content shorter than the view", 400, 300, 500, 500, 0, 0},
      {"no heights at all", 0, 0, 500, 500, 0, 0},
      {"a view of no height", 0, 1600, 500, 50, 450, 1600},
      {"a track of no height", 400, 1600, 0, 50, 0, 1200},
      {"a track shorter than the floor", 400, 1600, 30, 50, 0, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UI_Slide* s = Make(c.view, c.content, c.track);
    EXPECT_FLOAT_EQ(handle->height(), c.handle);
    EXPECT_FLOAT_EQ(s->maxL, c.maxL);
    EXPECT_FLOAT_EQ(s->maxDeep, c.maxDeep);
    // An offset of 37 shows whether an idle bar writes to the content: any write, even a reset to
    // 0, would change it.
    content->SetAnchoredPosition({0, 37});
    Press(100);
    PointerTo(300);
    eng::Pointer::SetPrimary(false);
    Frames(1);
    // Zero travel or zero overflow would give an infinity or NaN if it were used as a divisor.
    EXPECT_TRUE(std::isfinite(HandleY()));
    if (c.maxL == 0) {
      EXPECT_EQ(HandleY(), 0) << "idle";
      EXPECT_EQ(ContentY(), 37) << "idle";
    }
    // Destroying the first child at once makes the track the new first child, so the same line
    // twice removes the view and then the track.
    eng::DestroyNow(canvas->transform.GetChild(0)->sceneObject());
    eng::DestroyNow(canvas->transform.GetChild(0)->sceneObject());
  }
}

TEST_F(SlideTest, DraggingMovesTheContentInStepsPastTwoPixelsAndHoldsAtBothEnds) {
  UI_Slide* s = Make(400, 1600, 500);  // travel 375, overflow 1200
  Press(100);
  EXPECT_TRUE(s->isHold);
  // One pixel a frame: nothing until the move passes 2 pixels, then 3 pixels at once.
  for (float y : {101.0f, 102.0f}) {
    PointerTo(y);
    EXPECT_EQ(HandleY(), 0) << y;
    EXPECT_EQ(ContentY(), 0) << y;
  }
  PointerTo(103);
  EXPECT_FLOAT_EQ(HandleY(), -3);
  EXPECT_FLOAT_EQ(ContentY(), 3.0f / 375 * 1200);
  // The reference is now 103, so 104 is only one pixel further and the handle stays.
  PointerTo(104);
  EXPECT_FLOAT_EQ(HandleY(), -3);

  PointerTo(2000);
  EXPECT_FLOAT_EQ(HandleY(), -375) << "held at the bottom";
  EXPECT_FLOAT_EQ(ContentY(), 1200);
  PointerTo(-3000);
  EXPECT_FLOAT_EQ(HandleY(), 0) << "held at the top";
  EXPECT_FLOAT_EQ(ContentY(), 0);

  UIEventListener::Get(handle->sceneObject())->onUp();
  EXPECT_FALSE(s->isHold);
}

TEST_F(SlideTest, TheHandleFollowsTheContentAndStaysAtTheTopOfAnElasticPull) {
  UI_Slide* s = Make(400, 1600, 500);
  struct Step {
    float contentY, handleY;
  };
  // The handle's y is -contentY / 1200 * 375, held between -375 and 0: 600 gives -187.5, while
  // 5000 and -50 stop at the ends.
  for (Step step : {Step{600, -187.5f}, Step{1200, -375}, Step{5000, -375}, Step{-50, 0}, Step{0, 0}}) {
    content->SetAnchoredPosition({0, step.contentY});
    Frames(1);
    EXPECT_FLOAT_EQ(HandleY(), step.handleY) << step.contentY;
  }
  // A drag the handle never heard end (it was hidden) stops once the pointer is up.
  Press(100);
  // The button is released without onUp, so only the per-frame check of the pointer can end the
  // hold.
  eng::Pointer::SetPrimary(false);
  Frames(1);
  EXPECT_FALSE(s->isHold);
  // Binding again after the content grew re-measures and puts the handle back on top.
  content->SetAnchoredPosition({0, 600});
  // This frame takes the handle down to -187.5, so the final check for 0 proves that init moved
  // it.
  Frames(1);
  content->SetSizeDelta({300, 800});
  // With content 800 high the handle is 400 / 800 * 500 = 250, leaving 250 of travel.
  s->init(content);
  EXPECT_FLOAT_EQ(handle->height(), 250);
  EXPECT_FLOAT_EQ(s->maxL, 250);
  EXPECT_EQ(HandleY(), 0);
}

}  // namespace
