/*
 * Checks which graphic takes the pointer at a screen point. A case builds a small tree of canvases
 * through the world fixture, changes it, runs a frame so that layout and order take effect, and
 * then asks the UI system for the hit. Hits are compared by object name, with an empty string for
 * no hit. Test points are screen pixels with y growing downwards, while the rects' anchored
 * positions grow upwards.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_clip.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_scroll.hpp"
#include "tests/support/ui_world.hpp"

namespace {

using eng::Vec2;
using testing_support::RectDef;

// Half of 1280 x 720. A 100 x 100 image centred on its canvas therefore covers x 590..690 and y
// 310..410.
constexpr Vec2 kCentre{640, 360};

class RaycastTest : public testing_support::UiWorld {
 public:
  // Two overlapping images: "Low" (200 x 200) on a canvas at order 0, "High" (100 x 100) on
  // one at order 10, both at the screen centre.
  void TwoCanvases() {
    low = MakeCanvas("LowCanvas", 0);
    high = MakeCanvas("HighCanvas", 10);
    lowImage = MakeImage("Low", low->sceneObject(), testing_support::Centred({200, 200}));
    highImage = MakeImage("High", high->sceneObject(), testing_support::Centred({100, 100}));
  }
  // Gives the name instead of the pointer, so a failed check prints readable text and a miss
  // compares as "".
  std::string HitAt(Vec2 p) {
    eng::UiGraphic* g = eng::UiSystem::Raycast(p);
    return g ? g->sceneObject()->name : "";
  }
  // TwoCanvases sets these anew for each case. After a scene reset they point at the previous
  // case's objects and must not be read until then.
  eng::Canvas *low = nullptr, *high = nullptr;
  eng::UiImage *lowImage = nullptr, *highImage = nullptr;
};

struct HitCase {
  const char* name;
  // Runs after TwoCanvases and before the frame. It is handed the fixture because the table is
  // built before any canvas exists.
  std::function<void(RaycastTest&)> change;
  Vec2 point;
  const char* expected;
};

TEST_F(RaycastTest, TheTopMostHittableGraphicTakesThePointer) {
  const HitCase cases[] = {
      {"higher order on top", [](RaycastTest&) {}, kCentre, "High"},
      {"outside the top one", [](RaycastTest&) {}, kCentre + Vec2{80, 0}, "Low"},
      {"outside both", [](RaycastTest&) {}, kCentre + Vec2{150, 0}, ""},
      {"on the edge", [](RaycastTest&) {}, kCentre + Vec2{50, 50}, "High"},
      {"orders swapped", [](RaycastTest& t) { t.low->sortingOrder = 20; }, kCentre, "Low"},
      {"equal orders: later in the hierarchy on top", [](RaycastTest& t) { t.high->sortingOrder = 0; }, kCentre,
       "High"},
      {"equal orders, reordered hierarchy",
       [](RaycastTest& t) {
         // Both canvases are now at order 0, so only the hierarchy decides. Index 0 puts High
         // before Low, and the later one, Low, is on top.
         t.high->sortingOrder = 0;
         t.high->transform().SetSiblingIndex(0);
       },
       kCentre, "Low"},
      {"pointer-hit flag off", [](RaycastTest& t) { t.highImage->SetPointerHit(false); }, kCentre, "Low"},
      {"inactive object", [](RaycastTest& t) { t.highImage->sceneObject()->SetActive(false); }, kCentre, "Low"},
      {"disabled graphic", [](RaycastTest& t) { t.highImage->SetEnabled(false); }, kCentre, "Low"},
      {"inactive canvas", [](RaycastTest& t) { t.high->sceneObject()->SetActive(false); }, kCentre, "Low"},
      {"group with pointer hits off",
       [](RaycastTest& t) { t.high->sceneObject()->Add<eng::UiGroupAlpha>()->pointerHits = false; }, kCentre, "Low"},
      {"group at alpha 0 still takes hits",
       [](RaycastTest& t) { t.high->sceneObject()->Add<eng::UiGroupAlpha>()->alpha = 0; }, kCentre, "High"},
      {"clear colour still takes hits", [](RaycastTest& t) { t.highImage->SetColor(eng::Color::Clear()); }, kCentre,
       "High"},
      {"nested canvas with override sorting above",
       [](RaycastTest& t) {
         // The popup's own order of 30 beats High's 10, although its parent image belongs to Low
         // at order 0.
         auto* nested = t.MakeCanvas("Nested", 30, t.lowImage->sceneObject());
         t.MakeImage("Popup", nested->sceneObject(), testing_support::Centred({40, 40}));
       },
       kCentre, "Popup"},
      {"nested canvas without override draws with its parent",
       [](RaycastTest& t) {
         auto* nested = t.MakeCanvas("Nested", 30, t.lowImage->sceneObject());
         // The 30 no longer counts: the popup is ordered with Low at 0 and stays under High at 10.
         nested->overrideSorting = false;
         t.MakeImage("Popup", nested->sceneObject(), testing_support::Centred({40, 40}));
       },
       kCentre, "High"},
      {"child drawn over its parent",
       [](RaycastTest& t) {
         t.MakeImage("Child", t.highImage->sceneObject(), testing_support::Centred({10, 10}));
       },
       kCentre, "Child"},
      {"rotated 45 degrees: a corner of the old square misses",
       [](RaycastTest& t) {
         // The point is 45 * 1.414 = 63.6 from the centre, straight towards a side of the turned
         // square, which lies only 50 away. Low reaches 100 each way and takes it.
         t.highImage->transform().SetLocalEulerAngles({0, 0, 45});
       },
       kCentre + Vec2{45, 45}, "Low"},
      {"rotated 45 degrees: the diagonal reaches further",
       [](RaycastTest& t) {
         // A corner now points along x and reaches 50 * 1.414 = 70.7, so 68 is inside, where the
         // unturned square would end at 50.
         t.highImage->transform().SetLocalEulerAngles({0, 0, 45});
       },
       kCentre + Vec2{68, 0}, "High"},
      {"camera canvas under the overlay whatever its order",
       [](RaycastTest& t) {
         // High is drawn through this camera once its mode changes, and even order 100 does not
         // lift it over the overlay canvas.
         eng::SceneObject::Create("Cam")->Add<eng::Camera>();
         t.high->renderMode = eng::CanvasRenderMode::Camera;
         t.high->sortingOrder = 100;
       },
       kCentre, "Low"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TwoCanvases();
    c.change(*this);
    Frames(1);
    EXPECT_EQ(HitAt(c.point), c.expected);
    // Without the reset the canvases of earlier cases would still be there to take the pointer.
    eng::Scene::ResetAll();
  }
}

TEST_F(RaycastTest, AScrollViewportHidesAndBlocksWhatLiesOutsideIt) {
  auto* canvas = MakeCanvas("Canvas");
  auto* view = MakeImage("View", canvas->sceneObject(), testing_support::Centred({200, 100}));
  auto* scroll = view->sceneObject()->Add<eng::UiScroll>();
  // Anchors and pivot sit at the top left, so the content hangs from the view's top edge at y 310
  // and a negative y moves a child down from there.
  auto* content = MakeRect("Content", view->sceneObject(), {{0, 1}, {0, 1}, {0, 1}, {200, 400}, {}});
  scroll->content = content;
  MakeImage("Inside", content->sceneObject(), {{0, 1}, {0, 1}, {0, 1}, {200, 50}, {}});
  MakeImage("Below", content->sceneObject(), {{0, 1}, {0, 1}, {0, 1}, {200, 50}, {0, -150}});
  Frames(1);
  // The view spans y 310..410 on the screen; "Below" sits at 460..510, outside it.
  EXPECT_EQ(HitAt({640, 330}), "Inside");
  // The point is inside the rect of "Below", so only the viewport can turn this hit away.
  EXPECT_EQ(HitAt({640, 480}), "");
  // Scrolled up by 150, "Below" comes into the view and takes the pointer.
  content->SetAnchoredPosition({0, 150});
  // The new position counts for hits after another layout. "Below" is then at y 310..360 and
  // "Inside" has left the view at 160..210.
  Frames(1);
  EXPECT_EQ(HitAt({640, 330}), "Below");
  EXPECT_EQ(eng::UiSystem::RaycastAll({640, 330}).size(), 2u) << "the view itself lies under it";
}

// A clip hides and blocks what lies outside it as a scroll viewport does, and takes no pointer
// itself.
TEST_F(RaycastTest, AClipBlocksWhatLiesOutsideItAndAThinTurnedImageIsHitTurned) {
  auto* canvas = MakeCanvas("Canvas");
  // A bare rect with no image on it, so it has nothing of its own to hit.
  auto* view = MakeRect("View", canvas->sceneObject(), testing_support::Centred({200, 100}));
  view->sceneObject()->Add<eng::UiClip>();
  // Covers x 440..840, while the view ends at 740. The point at 760 is thus on the image but
  // clipped away, and 720 is on both.
  MakeImage("Wide", view->sceneObject(), testing_support::Centred({400, 40}));
  // 20 wide and 200 long, turned 45 degrees left: it crosses the centre from bottom right to top left.
  auto* bar = MakeImage("Bar", canvas->sceneObject(), testing_support::Centred({20, 200}, {0, 0}));
  bar->transform().SetLocalEulerAngles({0, 0, 45});
  Frames(1);
  EXPECT_EQ(HitAt({760, 360}), "") << "the wide image outside the view";
  EXPECT_EQ(HitAt({720, 360}), "Wide");
  // On the turned bar's axis, up and to the left of the centre (y down), and off it at the
  // corner its unturned rect would cover.
  EXPECT_EQ(HitAt({640 - 50, 360 - 50}), "Bar");
  // Measured from the centre, the point is 58 along the bar's axis but 69 to the side of it, and
  // the bar is only 10 wide on each side.
  EXPECT_EQ(HitAt({640 + 8, 360 - 90}), "") << "inside the unturned rect, outside the turned one";
  EXPECT_EQ(HitAt({640 + 50, 360 + 50}), "Bar");
}

}  // namespace
