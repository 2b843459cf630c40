/*
 * Writes a window template to a temporary directory, loads it through the asset roots and checks
 * what arrives in the spawned objects. One test compares the component fields, references and
 * layout with the JSON, including a bad value that must be logged without stopping the load. The
 * other moves a rect after the spawn and checks that a clone takes over the moved place and not
 * the template's. The asset roots and cache are shared state, so the fixture sets them up for each
 * test and resets them afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_grid.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_scroll.hpp"
#include "tests/support/ui_world.hpp"

namespace {

using eng::Vec2;

// The paths in "ref" start below the window itself, as in "List/Content". Sub is inactive so that
// searches with and without inactive objects give different results, and Broken holds a fill
// method that does not exist.
const char* kWindow = R"({
  "name": "Window",
  "components": [
    { "type": "UiRect", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40] } },
    { "type": "UiGroupAlpha", "fields": { "alpha": 0.5 } } ],
  "children": [
    { "name": "Bar", "components": [
      { "type": "UiRect", "fields": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                       "anchoredPosition": [10, -10], "sizeDelta": [200, 20] } },
      { "type": "UiImage", "fields": { "color": "#FF000080", "type": "Filled", "fillMethod": "Radial360",
                                        "fillOrigin": 2, "fillAmount": 0.3, "pointerHit": false } } ] },
    { "name": "List", "components": [
      { "type": "UiRect" },
      { "type": "UiScroll", "fields": { "content": { "ref": "List/Content", "component": "UiRect" },
                                         "horizontal": false, "movement": "Unrestricted" } } ],
      "children": [ { "name": "Content", "components": [
        { "type": "UiRect" },
        { "type": "UiGrid", "fields": { "cellSize": [80, 40], "spacing": [10, 5], "constraint": "FixedColumnCount",
                                         "constraintCount": 3 } } ] } ] },
    { "name": "Sub", "active": false, "components": [
      { "type": "UiRect", "fields": { "anchoredPosition": [5, 6] } },
      { "type": "Canvas", "fields": { "overrideSorting": true, "sortingOrder": 16005 } } ] },
    { "name": "Broken", "components": [ { "type": "UiImage", "fields": { "fillMethod": "Spiral" } } ] }
  ]
})";

class UiTypesTest : public testing_support::UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    root = testing_support::MakeTempDir("ashblade-ui-");
    std::filesystem::create_directories(root / "Prefabs");
    // The stream is a temporary that closes at the end of this statement, so the whole template is
    // on disk before a test loads it.
    std::ofstream(root / "Prefabs/Window.json") << kWindow;
    eng::Assets::SetRoots({root});
  }
  void TearDown() override {
    // The roots and the cache let go of the directory before it is deleted, so the next test
    // cannot get this test's window from them.
    eng::Assets::SetRoots({});
    eng::Assets::ClearCache();
    std::filesystem::remove_all(root);
    UiWorld::TearDown();
  }
  std::filesystem::path root;
};

TEST_F(UiTypesTest, TemplatesCarryEveryUiComponentAndItsFields) {
  auto* canvas = MakeCanvas("Canvas");
  eng::SceneObject* w = eng::Templates::Spawn("Prefabs/Window", canvas->sceneObject());
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(log->HasError("UiImage.fillMethod: wrong kind of value \"Spiral\"")) << "logged, and the rest loads";

  // Stretched over a 1280 x 720 canvas with a size delta of -40 both ways.
  EXPECT_EQ(w->Get<eng::UiRect>()->size(), (Vec2{1240, 680}));
  EXPECT_FLOAT_EQ(w->Get<eng::UiGroupAlpha>()->alpha, 0.5f);
  auto* bar = w->transform.Find("Bar")->sceneObject();
  auto* image = bar->Get<eng::UiImage>();
  EXPECT_EQ(image->type(), eng::ImageType::Filled);
  EXPECT_EQ(image->fillMethod(), eng::FillMethod::Radial360);
  EXPECT_EQ(image->fillOrigin(), 2);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.3f);
  EXPECT_FALSE(image->pointerHit());
  // The last two hex digits of the colour are the alpha: 80 is 128 of 255.
  EXPECT_NEAR(image->color().a, 128 / 255.0f, 1e-6f);
  eng::Vec3 corners[4];
  bar->Get<eng::UiRect>()->GetWorldCorners(corners);
  EXPECT_EQ(canvas->WorldToScreen(corners[3]), (Vec2{30, 30}))
      << "10 in from the window's corner, 20 from the screen's";

  auto* scroll = w->transform.Find("List")->sceneObject()->Get<eng::UiScroll>();
  // The reference has to lead to the rect inside this spawned window, so the pointers are compared
  // and not just the names.
  EXPECT_EQ(scroll->content.Get(), w->transform.Find("List/Content")->sceneObject()->Get<eng::UiRect>());
  EXPECT_FALSE(scroll->horizontal);
  EXPECT_EQ(scroll->movement, eng::ScrollMovement::Unrestricted);
  auto* grid = w->transform.Find("List/Content")->sceneObject()->Get<eng::UiGrid>();
  EXPECT_EQ(grid->constraint, eng::GridConstraint::FixedColumnCount);
  EXPECT_EQ(grid->constraintCount, 3);

  // Canvases on and under an object, inactive ones included, with their orders.
  auto canvases = canvas->sceneObject()->GetAllInChildren<eng::Canvas>(true);
  // One is the outer canvas on the searched object itself, the other the one on the inactive Sub.
  // The count is asserted because the next lines index the second entry.
  ASSERT_EQ(canvases.size(), 2u);
  EXPECT_EQ(canvases[1]->sortingOrder, 16005);
  EXPECT_TRUE(canvases[1]->overrideSorting);
  // Searched from the window, Sub's canvas is the sole candidate, and it is inactive.
  EXPECT_TRUE(w->GetAllInChildren<eng::Canvas>(false).empty());
}

TEST_F(UiTypesTest, AClonePlacesItsRectsWhereTheSourceHadThem) {
  auto* canvas = MakeCanvas("Canvas");
  eng::SceneObject* w = eng::Templates::Spawn("Prefabs/Window", canvas->sceneObject());
  ASSERT_NE(w, nullptr);
  auto* bar = w->transform.Find("Bar")->sceneObject();
  bar->transform.SetLocalPosition(
      {bar->transform.localPosition.x + 15, bar->transform.localPosition.y,
       bar->transform.localPosition.z});  // moved by code right after the spawn, unseen by any layout
  eng::SceneObject* copy = eng::Templates::Clone(*w, canvas->sceneObject());

  auto* copiedBar = copy->transform.Find("Bar")->sceneObject()->Get<eng::UiRect>();
  // The template's x of 10 plus the 15 moved above. A clone built from the template's fields would
  // still show 10.
  EXPECT_EQ(copiedBar->anchoredPosition(), (Vec2{25, -10}));
  // An inactive rect has to keep its place in the copy too.
  EXPECT_EQ(copy->transform.Find("Sub")->sceneObject()->Get<eng::UiRect>()->anchoredPosition(), (Vec2{5, 6}));
  // The spawn adds the first suffix and cloning the spawned object adds the second.
  EXPECT_EQ(copy->name, "Window(Clone)(Clone)");
}

}  // namespace
