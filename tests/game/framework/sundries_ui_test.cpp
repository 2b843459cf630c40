/*
 * Checks the Sundries helpers for UI and materials by calling them on small scenes and reading the
 * results back from the engine objects. Tests that need canvases, a pointer or the log run in a
 * fixture built on GameUiWorld, while the material test needs no world and uses a plain TEST.
 * Layout tests compare world corners before and after a call, because a rect can have the right
 * size and still have moved. Several tests run in stages on the same objects, so the order of
 * their calls matters: later expectations build on colours, sizes or a selection left by earlier
 * ones.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ui_grid.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/framework/sundries.hpp"
#include "tests/support/game_ui_world.hpp"

namespace {

using eng::Vec2;
using eng::Vec3;

class SundriesUiTest : public testing_support::GameUiWorld {
 protected:
  // The world point of a rect's pivot.
  static Vec3 PivotPoint(eng::UiRect* r) {
    // The corners run round the rect from the bottom left: c[1] is the other end of the bottom
    // edge and c[3] the other end of the left edge. A pivot of {0, 0} therefore gives c[0], and
    // {1, 1} gives the corner opposite, c[2].
    Vec3 c[4];
    r->GetWorldCorners(c);
    const Vec2 p = r->pivot();
    return c[0] + (c[1] - c[0]) * p.x + (c[3] - c[0]) * p.y;
  }
};

struct ResizeCase {
  const char* name;
  testing_support::RectDef rect;
  Vec2 newSize;
};

TEST_F(SundriesUiTest, SetRectTransformSizeKeepsThePivotPointWhereItIs) {
  auto* canvas = MakeCanvas("Canvas");
  auto* parent = MakeRect("Parent", canvas->sceneObject(), testing_support::Centred({400, 300}, {30, -20}));
  // The cases mix point anchors with stretched ones. A stretched rect's size also depends on its
  // 400 x 300 parent, and its size entry can be negative, so the checks read width() and height()
  // rather than the values put in.
  const ResizeCase cases[] = {
      {"centred", testing_support::Centred({100, 50}), {160, 90}},
      {"bottom-left pivot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {10, 10}}, {40, 200}},
      {"top-right pivot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {100, 50}, {-5, 7}}, {300, 10}},
      {"stretched across the parent", {{0, 0}, {1, 1}, {0.25f, 0.75f}, {-40, -20}, {0, 0}}, {500, 100}},
      {"stretched across the top", {{0, 1}, {1, 1}, {0.5f, 1}, {-20, 60}, {0, -10}}, {380, 120}},
  };
  for (const ResizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    eng::UiRect* r = MakeRect("R", parent->sceneObject(), c.rect);
    const Vec3 before = PivotPoint(r);
    // The anchors are kept to show that the new size is reached without changing how the rect is
    // tied to its parent.
    const Vec2 anchorMin = r->anchorMin(), anchorMax = r->anchorMax();
    Sundries::SetRectTransformSize(&r->transform(), c.newSize);
    EXPECT_NEAR(r->width(), c.newSize.x, 1e-3f);
    EXPECT_NEAR(r->height(), c.newSize.y, 1e-3f);
    const Vec3 after = PivotPoint(r);
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    EXPECT_EQ(r->anchorMin(), anchorMin);
    EXPECT_EQ(r->anchorMax(), anchorMax);
    eng::DestroyNow(r->sceneObject());
  }
  Sundries::SetRectTransformSize(&eng::SceneObject::Create("NoRect")->transform, {1, 1});
  EXPECT_TRUE(log->HasError("NoRect has no UI rect"));
  // The cast picks the overload that takes a rect, as a bare nullptr would not say which pointer
  // type is meant. Nothing is expected beyond the call returning.
  Sundries::SetRectTransformSize(static_cast<eng::UiRect*>(nullptr), {1, 1});
}

TEST_F(SundriesUiTest, GroupHeightAndWidthFollowTheGridsCellsSpacingAndPadding) {
  auto* canvas = MakeCanvas("Canvas");
  auto* outer = MakeRect("Outer", canvas->sceneObject(), testing_support::Centred({500, 400}));
  auto* inner = MakeRect("Inner", outer->sceneObject(), testing_support::Centred({300, 400}));
  // Anchors and pivot both sit at the middle of the top edge, so a change of height has to grow
  // the grid downwards.
  auto* gridRect = MakeRect("Grid", inner->sceneObject(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, 0}});
  auto* grid = gridRect->sceneObject()->Add<eng::UiGrid>();
  grid->paddingTop = 10;
  grid->paddingBottom = 6;
  grid->paddingLeft = 3;
  grid->cellSize = {40, 50};
  grid->spacing = {5, 4};
  Vec3 topBefore[4];
  gridRect->GetWorldCorners(topBefore);

  // Each of the 3 rows counts its cell and a spacing, the last row included: (50 + 4) x 3 = 162.
  // Padding of 10 + 6 and the extra 2 bring the height to 180. The width comes back as it was.
  const Vec2 size = Sundries::SetGroupHeight(grid, 3, 2);
  EXPECT_EQ(size, (Vec2{200, 10 + 6 + 54 * 3 + 2}));
  EXPECT_NEAR(gridRect->height(), 180, 1e-3f);
  EXPECT_NEAR(gridRect->width(), 200, 1e-3f);
  Vec3 topAfter[4];
  gridRect->GetWorldCorners(topAfter);
  EXPECT_NEAR(topAfter[2].y, topBefore[2].y, 1e-3f) << "the top edge (the pivot) stays";

  // Four columns of 40 + 5 make 180. Half the difference between the widths of Outer and Inner
  // adds 100 and the left padding 3, so 283 is expected. The height set before must survive.
  Sundries::SetGroupWidth(grid, 4);
  EXPECT_NEAR(gridRect->width(), 45 * 4 + (500 - 300) / 2.0f + 3, 1e-3f);
  EXPECT_NEAR(gridRect->height(), 180, 1e-3f);
  EXPECT_EQ(Sundries::SetGroupHeight(nullptr, 3, 0), Vec2{});
}

TEST_F(SundriesUiTest, IsMyChildLooksAtTheSelectionUpToTwentyParents) {
  auto* root = eng::SceneObject::Create("Root");
  eng::SceneObject* deepest = root;
  std::vector<eng::SceneObject*> chain;
  chain.reserve(21);
  // Create receives the old deepest as parent before the assignment replaces it, so each object
  // hangs under the one before. L0 is a child of the root, which puts chain[i] i + 1 parents below
  // it.
  for (int i = 0; i < 21; ++i) chain.push_back(deepest = eng::SceneObject::Create("L" + std::to_string(i), deepest));
  EXPECT_FALSE(Sundries::isMyChild(root)) << "nothing selected";
  // The selection is static state that isMyChild reads, so it is set anew before each group of
  // checks. An object counts as its own child here.
  Sundries::selectedObject = root;
  EXPECT_TRUE(Sundries::isMyChild(root));
  Sundries::selectedObject = chain[19];  // 20 parents below the root
  EXPECT_TRUE(Sundries::isMyChild(root));
  Sundries::selectedObject = chain[20];
  EXPECT_FALSE(Sundries::isMyChild(root)) << "too deep to find";
  // The limit counts from the selection upwards: L5 is only 15 parents above L20 and is found,
  // while the root, at 21, is not.
  EXPECT_TRUE(Sundries::isMyChild(chain[5]));
  Sundries::selectedObject = root;
  EXPECT_FALSE(Sundries::isMyChild(chain[5])) << "the root is not under L5";
}

TEST_F(SundriesUiTest, PointerTestsSeeWhatTheCanvasDrewUnderThePointer) {
  auto* canvas = MakeCanvas("Canvas");
  auto* panel = MakeImage("Panel", canvas->sceneObject(), testing_support::Centred({200, 200}));
  auto* icon = MakeImage("Icon", panel->sceneObject(), testing_support::Centred({50, 50}));
  auto* other = MakeCanvas("Other", 5);
  auto* ghost = MakeImage("Ghost", other->sceneObject(), testing_support::Centred({50, 50}, {-500, 0}));
  ghost->SetPointerHit(false);
  // The pointer tests depend on what has been drawn, so a frame runs once everything is placed and
  // before the first query.
  Frames(1);

  eng::Pointer::MoveTo({640, 360});
  EXPECT_TRUE(Sundries::IsPointerOverUIObject());
  EXPECT_TRUE(Sundries::isMyChild(&panel->transform())) << "the icon on top lies under the panel";
  EXPECT_TRUE(Sundries::isMyChild(&icon->transform()));
  EXPECT_FALSE(Sundries::isMyChild(&ghost->transform()));
  EXPECT_TRUE(Sundries::IsPointerOverUIObject(canvas, {640, 360}));
  // The point is the same as in the check above, but only hits on the given canvas count, and this
  // one has nothing there.
  EXPECT_FALSE(Sundries::IsPointerOverUIObject(other, {640, 360}));

  // The ghost sits 500 left of the centre, at 640 - 500 = 140. The panel reaches only 100 to each
  // side of the centre, so nothing else lies under the pointer here.
  eng::Pointer::MoveTo({140, 360});  // over the ghost, which takes no hits
  EXPECT_FALSE(Sundries::IsPointerOverUIObject());
  EXPECT_FALSE(Sundries::isMyChild(&panel->transform()));
  EXPECT_FALSE(Sundries::IsPointerOverUIObject(nullptr, {640, 360}));
}

TEST_F(SundriesUiTest, ApplyGroupColoursTheNamedChildAndTheOthers) {
  const eng::Color red{1, 0, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1}, blue{0, 0, 1, 1}, white = eng::Color::White();
  auto* canvas = MakeCanvas("Canvas");
  auto* tabs = MakeRect("Tabs", canvas->sceneObject(), testing_support::Centred({300, 60}));
  auto* a = MakeImage("A", tabs->sceneObject(), testing_support::Centred({50, 50}));
  auto* aText =
      MakeRect("Text", a->sceneObject(), testing_support::Centred({50, 20}))->sceneObject()->Add<eng::UiLabel>();
  auto* b = MakeRect("B", tabs->sceneObject(), testing_support::Centred({50, 50}))->sceneObject()->Add<eng::UiLabel>();
  auto* both = MakeImage("C", tabs->sceneObject(), testing_support::Centred({50, 50}));
  both->sceneObject()->Add<eng::UiLabel>();  // an image wins over a label on one object

  // The first colour goes to the child with the given name, the second to its siblings. B has only
  // a label, so the label is coloured in place of an image.
  Sundries::ApplyGroup(&tabs->transform(), "A", red, grey, false);
  EXPECT_EQ(a->color(), red);
  EXPECT_EQ(aText->color(), white) << "children stay without isChild";
  EXPECT_EQ(b->color(), grey);
  EXPECT_EQ(both->color(), grey);
  EXPECT_EQ(both->sceneObject()->Get<eng::UiLabel>()->color(), white);

  // Images and labels have separate colours here, each as a pair for the named child and the
  // others. B is a label and takes blue, the named label colour; A is an image among the others
  // and takes red.
  Sundries::ApplyGroupDouble(&tabs->transform(), "B", grey, red, blue, white, true);
  EXPECT_EQ(a->color(), red);
  EXPECT_EQ(aText->color(), white) << "an origin label colour for a child of another tab";
  EXPECT_EQ(b->color(), blue);

  Sundries::ApplyColor(&a->transform(), blue, true);
  EXPECT_EQ(a->color(), blue);
  EXPECT_EQ(aText->color(), blue);
}

TEST(SundriesMaterialTest, RenderingModesSetBlendDepthKeywordsAndQueue) {
  struct Case {
    Sundries::RenderingMode mode;
    float src, dst, zWrite, queue;
    const char* keyword;
  };
  const Case cases[] = {
      {Sundries::RenderingMode::Opaque, 1, 0, 1, -1, nullptr},
      {Sundries::RenderingMode::Cutout, 1, 0, 1, 2450, "_ALPHATEST_ON"},
      {Sundries::RenderingMode::Fade, 5, 10, 0, 3000, "_ALPHABLEND_ON"},
      {Sundries::RenderingMode::Transparent, 1, 10, 0, 3000, "_ALPHAPREMULTIPLY_ON"},
  };
  // One material goes through all the modes in turn, so each mode also has to switch off the
  // keyword of the one before. Fade, for example, must clear the _ALPHATEST_ON left by Cutout.
  eng::Material m;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Sundries::SetMaterialRenderingMode(&m, c.mode);
    EXPECT_EQ(m.GetFloat("_SrcBlend"), c.src);
    EXPECT_EQ(m.GetFloat("_DstBlend"), c.dst);
    EXPECT_EQ(m.GetFloat("_ZWrite"), c.zWrite);
    EXPECT_EQ(m.GetFloat("_RenderQueue"), c.queue);
    // At most one of the three keywords may be on. Opaque has a null keyword, and testing it first
    // keeps std::string from being built from a null pointer.
    for (const char* k : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"})
      EXPECT_EQ(m.IsKeywordEnabled(k), c.keyword && std::string(c.keyword) == k) << k;
  }
  Sundries::SetMaterialRenderingMode(nullptr, Sundries::RenderingMode::Fade);
}

}  // namespace
