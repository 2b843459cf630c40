/*
 * Checks UI elements that follow world objects, shake, or play a timed action and go back to the
 * pool. The main measure is a comparison of pixels: where the canvas draws the element against
 * where the camera shows the target. Follow registers a binding and places the element at once,
 * and later moves come from FollowSceneTarget::Update. A frame must run before an element's drawn
 * corners are read, since that is when the canvas lays it out. Bindings and shakes sit in lists
 * shared by all tests, so they are cleared after each one.
 */
#include "game/ui/ui_helper.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/object_pool.hpp"
#include "game/ui/ui_actions.hpp"
#include "tests/support/game_world.hpp"

namespace {

using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

// A world camera over the origin, a canvas and one UI element on it, and a world object.
class UIHelperTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    eng::Random::Seed(7);
    auto* cam = SceneObject::Create("Main Camera");
    cam->transform.SetLocalPosition({0, 0, -10});
    camera = cam->Add<eng::Camera>();
    // Half the view's height in world units. At 720 pixels high one unit is 72 pixels, and at 600
    // it is 60.
    camera->orthographicSize = 5;
    canvasObj = SceneObject::Create("Canvas");
    canvas = canvasObj->Add<eng::Canvas>();
    canvas->scaleMode = eng::CanvasScaleMode::ScaleWithScreenSize;
    // Height-matched, so its scale factor is not the width over 1920 at either test size.
    canvas->referenceResolution = {1280, 720};
    // 1 means height alone decides: at 800x600 the factor is 600 / 720 = 0.83, where matching the
    // width would give 800 / 1280 = 0.625.
    canvas->matchWidthOrHeight = 1;
    // A full-screen holder, as the HUD's floating numbers have, so local space is canvas space.
    auto* holder = SceneObject::Create("Holder", canvasObj)->Add<eng::UiRect>();
    // Anchors in opposite corners with a zero size delta stretch the holder over its whole parent,
    // whatever the window size.
    holder->SetAnchorMin({0, 0});
    holder->SetAnchorMax({1, 1});
    holder->SetSizeDelta({0, 0});
    ui = SceneObject::Create("Tip", holder->sceneObject());
    ui->Add<eng::UiRect>()->SetSizeDelta({120, 40});
    target = SceneObject::Create("Chest");
    Frames(1);
  }
  // The bindings refer to this test's objects, and their callbacks capture its locals. They must
  // go before the world does, or the next test's updates would call into them.
  void TearDown() override {
    UIHelper::Manager::Clear();
    GameWorld::TearDown();
  }

  // Runs frames on a w by h screen, so canvases and cameras see that size.
  void Resize(int w, int h) {
    renderer = eng::NullRenderer(w, h);
    Frames(1);
  }
  // The screen pixel (y down) of the centre of the element's rect, as the canvas draws it.
  Vec2 DrawnAt(SceneObject* o) {
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the rect's centre wherever its
    // pivot is.
    Vec3 c[4];
    o->Get<eng::UiRect>()->GetWorldCorners(c);
    return canvas->WorldToScreen((c[0] + c[2]) * 0.5f);
  }
  Vec2 WorldAt(Vec3 p) { return camera->WorldToScreen(p, eng::Screen::width(), eng::Screen::height()); }

  static void Follow(SceneObject* t, SceneObject* u, std::function<void(UIHelper::ShowData&)> cb = nullptr,
                     std::function<void()> hide = nullptr) {
    // The offset is in world units: the element sits half a unit above the target, which is 36
    // pixels on a 720 high screen.
    UIHelper::FollowSceneTarget::Follow(t, u, {0, 0.5f, 0}, std::move(cb), std::move(hide));
  }

  eng::Camera* camera = nullptr;
  SceneObject* canvasObj = nullptr;
  eng::Canvas* canvas = nullptr;
  SceneObject* ui = nullptr;
  SceneObject* target = nullptr;
};

void ExpectNear(Vec2 a, Vec2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 0.5f) << what;
  EXPECT_NEAR(a.y, b.y, 0.5f) << what;
}

TEST_F(UIHelperTest, AFollowingElementStaysOverItsMovingTargetAtTwoWindowSizes) {
  for (auto mode : {eng::CanvasRenderMode::ScreenOverlay, eng::CanvasRenderMode::Camera}) {
    canvas->renderMode = mode;
    Follow(target, ui);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
      Resize(w, h);
      for (Vec3 p : {Vec3{-3, -2, 0}, Vec3{2.5f, 1, 0}, Vec3{6, 3.5f, 0}}) {
        target->transform.SetLocalPosition(p);
        // Update has to come after the target has moved and before the frame that lays the element
        // out; in another order DrawnAt would compare the previous place. For the target at (2.5,
        // 1) on 1280x720 both sides should give x = 640 + 2.5 * 72 = 820 and y = 360 - 1.5 * 72 =
        // 252.
        UIHelper::FollowSceneTarget::Update();
        Frames(1);  // the canvas lays the moved element out
        const std::string at = std::to_string(w) + "x" + std::to_string(h) +
                               (mode == eng::CanvasRenderMode::Camera ? " camera" : " overlay");
        ExpectNear(DrawnAt(ui), WorldAt(p + Vec3{0, 0.5f, 0}), at);
      }
    }
    // Drops the binding made under this render mode, so that the next pass binds the element
    // afresh under the other one.
    UIHelper::FollowSceneTarget::Clear();
  }
}

TEST_F(UIHelperTest, APromptByTheScreensEdgeMovesInWholeButOneForATargetOffScreenDoesNot) {
  // A label wider than its rect, as "Go to the next area" is in its box.
  auto* text = SceneObject::Create("Text", ui);
  auto* rect = text->Add<eng::UiRect>();
  rect->SetSizeDelta({120, 40});
  auto* label = text->Add<eng::UiLabel>();
  label->SetWrap(false);
  label->SetAlignment(eng::TextAlign::Center);
  label->SetText("Go to the next area, please");
  Follow(target, ui);
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
    Resize(w, h);
    // The world x of the screen's right edge: 8.89 at 1280x720 and 6.67 at 800x600. The cases are
    // set relative to it, so they stay just inside or well outside at both sizes.
    const float halfWidth = camera->orthographicSize * static_cast<float>(w) / static_cast<float>(h);
    struct Case {
      Vec3 at;
      bool inside;
    };
    // The third case puts the prompt at y = 4.3 + 0.5 = 4.8, or 14.4 pixels below the top at 720
    // high. Half its height is 20 pixels, so it has to be moved down to fit. The last target is 3
    // units past the edge, and its prompt must go with it.
    const Case cases[] = {{{halfWidth - 0.2f, 0, 0}, true},
                          {{-halfWidth + 0.2f, 0, 0}, true},
                          {{0, 4.3f, 0}, true},
                          {{halfWidth + 3, 0, 0}, false}};
    for (const Case& c : cases) {
      target->transform.SetLocalPosition(c.at);
      UIHelper::FollowSceneTarget::Update();
      Frames(1);
      Vec3 corners[4];
      rect->GetWorldCorners(corners);
      const Vec2 centre = canvas->WorldToScreen((corners[0] + corners[2]) * 0.5f);
      // Measured from the text and not from the rect: without wrapping, the label draws past its
      // 120 unit box on both sides, and it is the text that has to stay on screen.
      const float textHalf = label->preferredWidth() * canvas->ScaleFactor() / 2;
      const std::string what = std::to_string(w) + " at " + std::to_string(c.at.x) + ", " + std::to_string(c.at.y);
      if (c.inside) {
        EXPECT_GE(centre.x - textHalf, -0.5f) << what;
        EXPECT_LE(centre.x + textHalf, static_cast<float>(w) + 0.5f) << what;
        // y runs downwards, so this is the top edge; 20 is half of the rect's height of 40.
        EXPECT_GE(centre.y - 20 * canvas->ScaleFactor(), -0.5f) << what;
      } else {
        ExpectNear(centre, WorldAt(c.at + Vec3{0, 0.5f, 0}), what + ": where its target is");
      }
    }
  }
  UIHelper::FollowSceneTarget::Clear();
}

TEST_F(UIHelperTest, ALookTargetActionPinsItsNodeWithTheCanvasScaleAtTwoWindowSizes) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
    Resize(w, h);
    // Ten seconds are far more than the frames run here, so the action is still going at each
    // check and isBool stays false.
    auto action = UIActions::Action_LookTarget(ui, target, {0, 30, 0}, 10);
    UIActions::ActionData data;
    for (Vec3 p : {Vec3{-4, 2, 0}, Vec3{3, -1, 0}}) {
      target->transform.SetLocalPosition(p);
      action(data);
      Frames(1);
      EXPECT_FALSE(data.isBool);
      // 30 canvas units above the target: 30 times the scale factor in screen pixels.
      const Vec2 expected = WorldAt(p) - Vec2{0, 30 * canvas->ScaleFactor()};
      ExpectNear(DrawnAt(ui), expected, std::to_string(w) + "x" + std::to_string(h));
    }
  }
}

TEST_F(UIHelperTest, BindingAsksTheCallbackBeforeFollowReturnsAndPlacesTheElement) {
  int asked = 0;
  Follow(target, ui, [&](UIHelper::ShowData&) { ++asked; });
  EXPECT_EQ(asked, 1);
  // Reads the transform directly, because no frame has run since Follow and the element has not
  // been laid out again.
  ExpectNear(canvas->WorldToScreen(ui->transform.position()), WorldAt({0, 0.5f, 0}), "placed at once");
  UIHelper::FollowSceneTarget::Update();
  EXPECT_EQ(asked, 2);
}

TEST_F(UIHelperTest, ACallbackThatEndsTheBindingHidesTheElementAndRunsTheHideActionOnce) {
  int hidden = 0;
  bool keep = true;
  Follow(
      target, ui, [&](UIHelper::ShowData& d) { d.isShow = keep; }, [&] { ++hidden; });
  // The callback sees this variable by reference. It answered true while Follow was binding, so
  // the binding lived; the next Update gets false, hides the element, runs the hide action and
  // drops the entry. The second Update then has nothing left to end.
  keep = false;
  UIHelper::FollowSceneTarget::Update();
  EXPECT_FALSE(ui->IsActiveSelf());
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(UIHelper::FollowSceneTarget::dataList().empty());
  UIHelper::FollowSceneTarget::Update();
  EXPECT_EQ(hidden, 1);
}

TEST_F(UIHelperTest, ADestroyedTargetHidesTheElementAtTheNextUpdate) {
  int hidden = 0;
  Follow(target, ui, nullptr, [&] { ++hidden; });
  eng::DestroyNow(target);
  // Destroying the target does not touch the element by itself. The binding notices only when it
  // is stepped, and then ends like one whose callback said no.
  EXPECT_TRUE(ui->IsActiveSelf());
  UIHelper::FollowSceneTarget::Update();
  EXPECT_FALSE(ui->IsActiveSelf());
  EXPECT_EQ(hidden, 1);
}

TEST_F(UIHelperTest, RemoveLeavesTheElementVisibleWhereItIsWithoutTheHideAction) {
  int hidden = 0;
  Follow(target, ui, nullptr, [&] { ++hidden; });
  const Vec3 at = ui->transform.position();
  // Remove drops the binding without ending it: no hiding and no hide action. The target is then
  // moved, so that a binding still in place would show up as a changed position.
  UIHelper::FollowSceneTarget::Remove(ui);
  target->transform.SetLocalPosition({4, 4, 0});
  UIHelper::FollowSceneTarget::Update();
  EXPECT_TRUE(ui->IsActiveSelf());
  EXPECT_EQ(ui->transform.position(), at);
  EXPECT_EQ(hidden, 0);
}

TEST_F(UIHelperTest, AFailingHideActionIsLoggedAndTheOtherBindingsStillMove) {
  auto* other = SceneObject::Create("Other", ui->parent());
  Follow(
      target, ui, [](UIHelper::ShowData& d) { d.isShow = false; }, [] { throw std::runtime_error("boom"); });
  Follow(target, other);
  // The callback refuses at bind time, so the hide action runs and throws inside the first Follow.
  // The exception is caught and logged there; if it escaped, the second Follow would not be
  // reached.
  EXPECT_TRUE(log->HasOrdinary("Hide:boom"));
  target->transform.SetLocalPosition({2, 0, 0});
  UIHelper::FollowSceneTarget::Update();
  ExpectNear(canvas->WorldToScreen(other->transform.position()), WorldAt({2, 0.5f, 0}), "other binding");
}

TEST_F(UIHelperTest, ABindingMadeInACallbackIsSteppedOnceAndOthersAreNotAskedAgain) {
  auto* other = SceneObject::Create("Other", ui->parent());
  int first = 0, second = 0;
  bool made = false;
  Follow(target, ui, [&](UIHelper::ShowData&) {
    ++first;
    if (made) return;
    // Set before the nested Follow, so that this callback binds the other element only once
    // however often it is asked.
    made = true;
    Follow(target, other, [&](UIHelper::ShowData&) { ++second; });
  });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // One Update asks each callback once more. A count of 3 would mean that adding to the list
  // during a pass had made it visit an entry twice.
  UIHelper::FollowSceneTarget::Update();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 2);
}

TEST_F(UIHelperTest, ScreenBoundsClampBelowOnBothAxesAndAboveOnYOnly) {
  struct Case {
    Vec3 minPos, maxPos;
    Vec2 expected;  // from a projected point of (640, 360), y up
  };
  // A zero upper bound on y means no bound, as the second case shows by keeping 360. In the last
  // case the lower bounds of 100 change nothing, and the upper one brings y from 360 down to 200.
  const Case cases[] = {
      {{}, {}, {640, 360}},
      {{700, 0, 0}, {}, {700, 360}},
      {{0, 400, 0}, {}, {640, 400}},
      {{}, {0, 300, 0}, {640, 300}},
      {{}, {600, 0, 0}, {640, 360}},  // no upper bound on x
      {{100, 100, 0}, {0, 200, 0}, {640, 200}},
  };
  Resize(1280, 720);
  // With an overlay canvas world positions are screen pixels, so the expected values can be
  // compared with the transform directly. The target at the origin projects to the middle of
  // 1280x720.
  canvas->renderMode = eng::CanvasRenderMode::ScreenOverlay;
  for (const Case& c : cases) {
    UIHelper::FollowSceneTarget::Follow(target, ui, {}, c.minPos, c.maxPos, {}, nullptr, nullptr);
    const Vec3 p = ui->transform.position();
    EXPECT_NEAR(p.x, c.expected.x, 0.01f);
    EXPECT_NEAR(p.y, c.expected.y, 0.01f);
    UIHelper::FollowSceneTarget::Clear();
  }
}

TEST_F(UIHelperTest, ADefaultShakeStaysInItsRangeAndEndsExactlyAtItsStart) {
  canvas->renderMode = eng::CanvasRenderMode::ScreenOverlay;
  const Vec3 start = ui->transform.position();
  UIHelper::Shake::Add(ui);
  UIHelper::Shake::Add(ui, 5, {-50, -50}, {50, 50});  // already shaking: changes nothing
  ASSERT_EQ(UIHelper::Shake::dataList().size(), 1u);
  int frames = 0;
  bool moved = false;
  // The frame limit keeps a shake that fails to end from hanging the test.
  while (!UIHelper::Shake::dataList().empty() && frames < 100) {
    Frames(1);
    UIHelper::Shake::Update();
    ++frames;
    const Vec3 d = ui->transform.position() - start;
    EXPECT_LE(std::abs(d.x), 10.0f);
    EXPECT_LE(std::abs(d.y), 5.0f);
    moved = moved || d != Vec3{};
  }
  // The range checks above would also pass for a node that stood still, so at least one real
  // offset is required.
  EXPECT_TRUE(moved);
  EXPECT_NEAR(frames, 18, 1);  // 0.3 s at 60 frames a second
  // Compared exactly and not within a tolerance: the end puts the stored start back rather than
  // undoing offsets one by one, which could leave rounding behind.
  EXPECT_EQ(ui->transform.position(), start);
}

TEST_F(UIHelperTest, OnlyOneShakeEndsPerFrameAndAGoneNodeIsDropped) {
  auto* a = SceneObject::Create("A", canvasObj);
  auto* b = SceneObject::Create("B", canvasObj);
  UIHelper::Shake::Add(a, 0.01f, {-1, -1}, {1, 1});
  UIHelper::Shake::Add(b, 0.01f, {-1, -1}, {1, 1});
  // One frame at 60 a second lasts 0.017 s, longer than both shakes, so both are due. Each Update
  // still ends only one, and the second call needs no further frame.
  Frames(1);
  UIHelper::Shake::Update();
  EXPECT_EQ(UIHelper::Shake::dataList().size(), 1u);
  UIHelper::Shake::Update();
  EXPECT_TRUE(UIHelper::Shake::dataList().empty());

  UIHelper::Shake::Add(a);
  eng::DestroyNow(a);
  UIHelper::Shake::Update();
  EXPECT_TRUE(UIHelper::Shake::dataList().empty());
}

TEST_F(UIHelperTest, ManagerClearDropsBindingsAndShakesWithoutHidingOrMovingBack) {
  Follow(target, ui);
  UIHelper::Shake::Add(target);
  Frames(1);
  UIHelper::Shake::Update();
  // Taken in the middle of the shake. A shake that runs out returns its node to the start, but
  // Clear leaves it where this frame had put it.
  const Vec3 shaken = target->transform.position();
  UIHelper::Manager::Clear();
  EXPECT_TRUE(UIHelper::FollowSceneTarget::dataList().empty());
  EXPECT_TRUE(UIHelper::Shake::dataList().empty());
  EXPECT_TRUE(ui->IsActiveSelf());
  EXPECT_EQ(target->transform.position(), shaken);
}

// Hosts ActionPlay routines.
class Host : public eng::Component {};

TEST_F(UIHelperTest, ActionPlayReturnsItsNodeToThePoolWhenDoneOrWhenTheTargetDies) {
  for (bool killTarget : {false, true}) {
    auto* number = SceneObject::Create("HitNumber", ui->parent());
    auto* t = SceneObject::Create("Monster");
    auto* host = SceneObject::Create("Hud")->Add<Host>();
    host->StartRoutine(UIActions::ActionPlay(number, {UIActions::Action_LookTarget(number, t, {}, 0.1f)}));
    // Three frames are 0.05 s, half of the action's 0.1 s, so the number must still be showing.
    Frames(3);
    EXPECT_TRUE(number->IsActiveSelf());
    if (killTarget) eng::DestroyNow(t);
    // With the target killed, two more frames bring the total to 0.083 s, still short of 0.1, so
    // only the death can have ended the action. Otherwise six more make 0.15 s and time runs out.
    Frames(killTarget ? 2 : 6);
    EXPECT_FALSE(number->IsActiveSelf()) << (killTarget ? "target died" : "time ran out");
    EXPECT_NE(ObjectPool::pool.Find("HitNumber"), nullptr);
    // Empties the pool, so that the second pass cannot find the node returned by the first.
    ObjectPool::ResetForTests();
  }
}

}  // namespace
