/*
 * Checks how a rect's anchors, pivot, size delta and anchored position turn into a size, a local
 * position and world corners, and back again. Each test sets the screen size, builds a canvas on
 * it and hangs rects below, then compares the results with numbers worked out by hand. The earlier
 * tests read the layout for given input and after the screen or a parent changes size; the last
 * two write through the setters or the transform. No test steps a frame in between, so a rect has
 * to be up to date as soon as it is read.
 */
#include "engine/ui/ui_rect.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "tests/support/ui_world.hpp"

namespace {

using eng::Vec2;
using testing_support::RectDef;

class UiRectTest : public testing_support::UiWorld {
 protected:
  eng::Canvas* MakeCanvas(int w, int h) {
    // The size is set first, so the canvas meets the right screen from its creation on. Tests
    // later read the canvas size in canvas units from the rect added here.
    eng::Screen::SetSize(w, h);
    auto* o = eng::SceneObject::Create("Canvas");
    o->Add<eng::UiRect>();
    return o->Add<eng::Canvas>();
  }
};

// A margin of 0.001 absorbs float rounding. A failure is reported at these lines and not at the
// caller's, so `what` has to tell which value was wrong.
void ExpectVec(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The rect's braces hold, in order, anchorMin, anchorMax, pivot, size delta and anchored position.
// The last line holds the expected results.
struct LayoutCase {
  const char* name;
  int screenW, screenH;
  RectDef rect;
  Vec2 size, localPosition, offsetMin, offsetMax;
};

TEST_F(UiRectTest, AnchorsPivotsAndOffsetsPlaceTheRectOnTheScreen) {
  // The size is the anchors' span plus the size delta, and the local position runs from the canvas
  // centre to the rect's pivot. In the last case the anchors stand at a quarter of 1280, which is
  // -320 from the centre, and 5 more gives x = -315; the height is 720 - 20 = 700. offsetMin is
  // the anchored position less pivot times size delta, so its y is 0 - 0.5 * -20 = 10; offsetMax
  // adds the other half, giving -10.
  const LayoutCase cases[] = {
      {"centre point",
       1280,
       720,
       {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {10, 20}},
       {100, 50},
       {10, 20},
       {-40, -5},
       {60, 45}},
      {"top left point",
       1280,
       720,
       {{0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -30}},
       {200, 100},
       {-620, 330},
       {20, -130},
       {220, -30}},
      {"top left point, bigger screen",
       1920,
       1080,
       {{0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -30}},
       {200, 100},
       {-940, 510},
       {20, -130},
       {220, -30}},
      {"bottom right point, pivot at the corner",
       1280,
       720,
       {{1, 0}, {1, 0}, {1, 0}, {50, 50}, {-10, 10}},
       {50, 50},
       {630, -350},
       {-60, 10},
       {-10, 60}},
      {"full stretch", 1280, 720, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, {1280, 720}, {0, 0}, {0, 0}, {0, 0}},
      {"stretch with margins",
       1280,
       720,
       {{0, 0}, {1, 1}, {.5f, .5f}, {-40, -20}, {0, 0}},
       {1240, 700},
       {0, 0},
       {20, 10},
       {-20, -10}},
      {"stretch with margins, small screen",
       800,
       600,
       {{0, 0}, {1, 1}, {.5f, .5f}, {-40, -20}, {0, 0}},
       {760, 580},
       {0, 0},
       {20, 10},
       {-20, -10}},
      {"bottom bar stretched across",
       1280,
       720,
       {{0, 0}, {1, 0}, {.5f, 0}, {-100, 80}, {0, 10}},
       {1180, 80},
       {0, -350},
       {50, 10},
       {-50, 90}},
      {"bottom bar, small screen",
       800,
       600,
       {{0, 0}, {1, 0}, {.5f, 0}, {-100, 80}, {0, 10}},
       {700, 80},
       {0, -290},
       {50, 10},
       {-50, 90}},
      {"stretched column, off-centre pivot",
       1280,
       720,
       {{.25f, 0}, {.25f, 1}, {0, .5f}, {30, -20}, {5, 0}},
       {30, 700},
       {-315, 0},
       {5, 10},
       {35, -10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Canvas* canvas = MakeCanvas(c.screenW, c.screenH);
    eng::UiRect* r = MakeRect("R", canvas->sceneObject(), c.rect);
    ExpectVec(r->size(), c.size, "size");
    ExpectVec(r->transform().localPosition.xy(), c.localPosition, "local position");
    ExpectVec(r->offsetMin(), c.offsetMin, "offsetMin");
    ExpectVec(r->offsetMax(), c.offsetMax, "offsetMax");
    ExpectVec(r->anchoredPosition(), c.rect.anchoredPosition, "anchored position");
    // Takes this canvas down before the next case changes the screen size under it.
    eng::DestroyNow(canvas->sceneObject());
  }
}

TEST_F(UiRectTest, NestedRectsFollowTheirParentsSizeAndPivot) {
  eng::Canvas* canvas = MakeCanvas(1280, 720);
  eng::UiRect* panel = MakeRect("Panel", canvas->sceneObject(), {{0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -30}});
  eng::UiRect* dot = MakeRect("Dot", panel->sceneObject(), {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {20, 20}, {}});
  eng::UiRect* fill = MakeRect("Fill", panel->sceneObject(), {{0, 0}, {1, 1}, {.5f, .5f}, {-10, -10}, {}});
  // Positions count from the parent's pivot, here its top left corner, so the centre of a 200 x
  // 100 panel lies 100 right and 50 down.
  ExpectVec(dot->transform().localPosition.xy(), {100, -50}, "dot at the panel's centre");
  ExpectVec(fill->size(), {190, 90}, "fill inside the panel");
  panel->SetSize({300, 200});  // the pivot (top left) stays put
  ExpectVec(panel->transform().localPosition.xy(), {-620, 330}, "panel pivot still");
  ExpectVec(fill->size(), {290, 190}, "fill follows at once");
  ExpectVec(dot->transform().localPosition.xy(), {150, -100}, "dot follows at once");
  // The screen grows: the panel keeps its place from the top left corner.
  eng::Screen::SetSize(1920, 1080);
  eng::Vec3 corners[4];
  panel->GetWorldCorners(corners);
  // Index 1 is the bottom right corner: x = 20 + 300 and y = 1080 - 30 - 200 = 850.
  ExpectVec(corners[1].xy(), {320, 850}, "panel on the bigger screen");
}

TEST_F(UiRectTest, WorldCornersAreScreenPixelsInOverlayModeWithTheRealScaleFactor) {
  eng::Canvas* canvas = MakeCanvas(1280, 720);
  eng::UiRect* r = MakeRect("R", canvas->sceneObject(), {{0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -30}});
  eng::Vec3 corners[4];
  r->GetWorldCorners(corners);
  ExpectVec(corners[0].xy(), {20, 590}, "bottom left, y up from the screen's bottom");
  ExpectVec(corners[2].xy(), {220, 690}, "top right");
  // World y counts up from the bottom and pointer y down from the top, so 690 becomes 720 - 690 =
  // 30.
  ExpectVec(canvas->WorldToScreen(corners[3]), {20, 30}, "top left in pointer pixels");

  // A 1920 x 1080 reference on a 1280 x 720 screen: two screen pixels for three canvas units.
  canvas->scaleMode = eng::CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1920, 1080};
  EXPECT_NEAR(canvas->ScaleFactor(), 2.0f / 3.0f, 1e-5f);
  ExpectVec(canvas->sceneObject()->Get<eng::UiRect>()->size(), {1920, 1080}, "canvas units across the screen");
  r->GetWorldCorners(corners);
  ExpectVec(canvas->WorldToScreen(corners[3]), {20 * 2.0f / 3.0f, 30 * 2.0f / 3.0f}, "top left scaled");
  Vec2 local;
  // Ten pixels right and down of the top left corner are 10 / (2/3) = 15 units. Local points count
  // from the pivot with y up, hence the minus.
  ASSERT_TRUE(r->ScreenToLocal({20 * 2.0f / 3.0f + 10, 30 * 2.0f / 3.0f + 10}, local));
  ExpectVec(local, {15, -15}, "a screen pixel in the rect's own units");
}

TEST_F(UiRectTest, AnExpandingCanvasHoldsTheReferenceBothWaysOnEveryScreenShape) {
  struct Case {
    int w, h;
    Vec2 units;
  };
  const Case cases[] = {
      {1920, 1080, {1920, 1080}}, {1280, 720, {1920, 1080}},       {800, 600, {1920, 1440}},
      {2400, 1080, {2400, 1080}}, {1080, 2400, {1920, 4266.667f}},
  };
  // Expanding takes the smaller of the two ratios. On 800 x 600 they are 800 / 1920 = 0.417 and
  // 600 / 1080 = 0.556, so the width stays 1920 and the height becomes 600 / 0.417 = 1440.
  // Matching the height instead would leave 1440 units across, less than the reference.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    eng::Canvas* canvas = MakeCanvas(c.w, c.h);
    canvas->scaleMode = eng::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1920, 1080};
    canvas->matchWidthOrHeight = 1;  // ignored when expanding
    canvas->expand = true;
    ExpectVec(canvas->sceneObject()->Get<eng::UiRect>()->size(), c.units, "canvas units");
    eng::DestroyNow(canvas->sceneObject());
  }
}

struct EditCase {
  const char* name;
  RectDef rect;
  std::function<void(eng::UiRect&)> edit;
  Vec2 anchoredPosition, sizeDelta;
};

TEST_F(UiRectTest, EdgeAndSizeSettersMoveOnlyWhatTheySay) {
  // An empty rect is 100 x 100 about the centre, with offsets from -50 to 50. A stretched width is
  // stored relative to the parent, so 300 on a 1280 canvas becomes a size delta of 300 - 1280 =
  // -980.
  const EditCase cases[] = {
      {"bottom left edge in, top right stays",
       {},
       [](eng::UiRect& r) {
         // The edges now run from -10 to 50, which makes the size 60 and the middle 20.
         r.SetOffsetMin({-10, -10});
       },
       {20, 20},
       {60, 60}},
      {"top right edge in, bottom left stays",
       {},
       [](eng::UiRect& r) {
         r.SetOffsetMax({10, 20});
       },
       {-20, -15},
       {60, 70}},
      {"resized about a top left pivot",
       {{0, 1}, {0, 1}, {0, 1}, {100, 100}, {20, -30}},
       [](eng::UiRect& r) {
         r.SetSize({200, 50});
       },
       {20, -30},
       {200, 50}},
      {"resized about the centre",
       {},
       [](eng::UiRect& r) {
         r.SetSize({40, 60});
       },
       {0, 0},
       {40, 60}},
      {"width of a stretched rect",
       {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {}},
       [](eng::UiRect& r) { r.SetSizeWithCurrentAnchors(eng::RectAxis::Horizontal, 300); },
       {0, 0},
       {-980, 0}},
      {"new pivot, same anchored position",
       {},
       [](eng::UiRect& r) {
         // With the anchored position kept, the box itself shifts: it spanned -50 to 50 and now
         // spans 0 to 100.
         r.SetPivot({0, 0});
       },
       {0, 0},
       {100, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Canvas* canvas = MakeCanvas(1280, 720);
    eng::UiRect* r = MakeRect("R", canvas->sceneObject(), c.rect);
    c.edit(*r);
    ExpectVec(r->anchoredPosition(), c.anchoredPosition, "anchored position");
    ExpectVec(r->sizeDelta(), c.sizeDelta, "size delta");
    eng::DestroyNow(canvas->sceneObject());
  }
}

TEST_F(UiRectTest, TransformWritesBecomeTheAnchoredPosition) {
  eng::Canvas* canvas = MakeCanvas(1280, 720);
  eng::UiRect* r = MakeRect("R", canvas->sceneObject(), {{0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -30}});
  r->transform().SetLocalPosition({-600, 300, 5});
  // The top left anchor is at (-640, 360) from the canvas centre, so the result is -600 + 640 = 40
  // and 300 - 360 = -60.
  ExpectVec(r->anchoredPosition(), {40, -60}, "moved by the transform");
  EXPECT_EQ(r->transform().localPosition.z, 5) << "z stays free";
  // A world write (a follow target) too.
  r->transform().SetPosition({100, 100, 0});
  // World units start at the screen's bottom left, where the anchor is (0, 720): 100 - 720 = -620.
  ExpectVec(r->anchoredPosition(), {100, -620}, "moved in world units");
  // Changing the anchors keeps the anchored position, so the rect jumps to the new anchor.
  r->SetAnchorMin({1, 1});
  r->SetAnchorMax({1, 1});
  // The anchor is now (640, 360), plus the kept (100, -620).
  ExpectVec(r->transform().localPosition.xy(), {740, -260}, "anchored to the top right now");
}

}  // namespace
