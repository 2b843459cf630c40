#include <algorithm>
#include <climits>

#include "engine/assets/templates.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/tile_map.hpp"
#include "engine/render/tile_map_view.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace physics_test {
namespace {

class TileMapTest : public PhysicsTest {
 protected:
  static std::unique_ptr<eng::SceneObject> FromJson(const char* text) {
    eng::FieldLoadContext ctx;
    ctx.file = "test";
    auto tree = eng::Templates::BuildTree(eng::Json::parse(text), ctx);
    EXPECT_EQ(ctx.errors, 0);
    return tree;
  }
};

TEST_F(TileMapTest, RowsAndPaletteBecomeCellsWithBounds) {
  auto tree = FromJson(R"({"name": "Room", "components": [{"type": "TileMap", "fields": {
      "origin": [-2, 1],
      "rows": ["#..=",
               "####"],
      "palette": {"#": 0, "=": 3},
      "color": [1, 1, 1, 0.5]}}]})");
  auto* map = tree->Get<eng::TileMap>();
  ASSERT_NE(map, nullptr);
  // The bottom row sits at the origin; the top row above it.
  EXPECT_TRUE(map->HasCell(-2, 1, 0));
  EXPECT_TRUE(map->HasCell(1, 1, 0));
  EXPECT_TRUE(map->HasCell(-2, 2, 0));
  EXPECT_FALSE(map->HasCell(-1, 2, 0));
  EXPECT_EQ(map->GetCell(1, 2), 3);
  EXPECT_FALSE(map->HasCell(-2, 1, 1));  // only layer 0 exists
  EXPECT_EQ(map->CellCount(), 6u);
  auto b = map->cellBounds();
  EXPECT_EQ(b.min, (eng::CellPos{-2, 1}));
  EXPECT_EQ(b.size, (eng::CellPos{4, 2}));
  EXPECT_FLOAT_EQ(map->color.a, 0.5f);

  // Clearing the whole top row shrinks the bounds; painting far away grows them.
  map->ClearCell(-2, 2);
  map->SetCell(1, 2, 0, eng::TileMap::kNoTile);
  EXPECT_EQ(map->cellBounds().size, (eng::CellPos{4, 1}));
  map->SetCell(10, -3, 0, 1);
  b = map->cellBounds();
  EXPECT_EQ(b.min, (eng::CellPos{-2, -3}));
  EXPECT_EQ(b.size, (eng::CellPos{13, 5}));
}

TEST_F(TileMapTest, UnknownCharactersAndBadPalettesAreLogged) {
  auto* o = eng::SceneObject::Create("Room");
  auto* map = o->Add<eng::TileMap>();
  map->rows = {"#x#"};
  map->palette.entries = {{'#', 0}};
  map->LoadRows();
  EXPECT_TRUE(log->HasError("\"x\" are not in the palette"));
  EXPECT_EQ(map->CellCount(), 2u);

  eng::FieldLoadContext ctx;
  ctx.file = "room.json";
  eng::Templates::BuildTree(eng::Json::parse(R"({"name": "R", "components": [{"type": "TileMap",
      "fields": {"palette": {"##": 0, "=": -1, "+": 2}}}]})"),
                            ctx);
  EXPECT_TRUE(log->HasError("\"##\" must be one character"));
  EXPECT_TRUE(log->HasError("\"=\" must be one character"));
}

TEST_F(TileMapTest, ColliderOutlineMergesStraightRuns) {
  auto* o = eng::SceneObject::Create("Room");
  auto* map = o->Add<eng::TileMap>();
  map->palette.entries = {{'#', 0}};
  map->rows = {"###", "###"};  // a 3 by 2 block: four runs, not ten cell sides
  map->LoadRows();
  EXPECT_EQ(eng::TileMapCollider::Outline(*map).size(), 4u);
  map->rows = {"#..", "###"};  // an L: six runs
  map->LoadRows();
  EXPECT_EQ(eng::TileMapCollider::Outline(*map).size(), 6u);
  map->rows = {"#.#", "###"};  // a U: eight runs
  map->LoadRows();
  EXPECT_EQ(eng::TileMapCollider::Outline(*map).size(), 8u);
  // Far-apart cells cost their own sides only, even at the ends of the int range.
  map->rows.clear();
  map->LoadRows();
  map->SetCell(INT_MIN, INT_MIN, 0, 0);
  map->SetCell(INT_MAX, INT_MAX, 0, 0);
  EXPECT_EQ(eng::TileMapCollider::Outline(*map).size(), 8u);
}

TEST_F(TileMapTest, RepaintingCellsRebuildsTheTerrain) {
  auto* o = eng::SceneObject::Create("Room");
  o->tag = "Ground";
  auto* map = o->Add<eng::TileMap>();
  map->palette.entries = {{'#', 0}};
  map->rows = {"#####"};
  o->Add<eng::TileMapCollider>();
  o->transform.localPosition = {0, -1, 0};
  EXPECT_EQ(eng::Physics::CastRayAll({2.5f, 3}, {0, -1}, 10).size(), 1u);
  map->ClearCell(2, 0);
  Step();
  EXPECT_TRUE(eng::Physics::CastRayAll({2.5f, 3}, {0, -1}, 10).empty());
  auto hit = eng::Physics::CastRay({0.5f, 3}, {0, -1}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 0, 1e-4);  // the map's object sits one unit down
  EXPECT_EQ(hit->tag, "Ground");
}

TEST_F(TileMapTest, ViewDrawsTwoTrianglesPerVisibleCell) {
  auto* cam = eng::SceneObject::Create("Camera");
  cam->transform.localPosition = {0, 0, -10};
  cam->Add<eng::Camera>()->orthographicSize = 5;
  auto* o = eng::SceneObject::Create("Room");
  auto* map = o->Add<eng::TileMap>();
  map->palette.entries = {{'#', 0}};
  map->rows = {"####"};
  map->SetCell(500, 0, 0, 0);  // far off screen: culled
  auto* view = o->Add<eng::TileMapView>();
  Frames(1);
  EXPECT_EQ(view->lastCellsDrawn(), 4);
  EXPECT_EQ(renderer.trianglesThisFrame, 8);
  map->color.a = 0;  // fully transparent maps draw nothing
  Frames(1);
  EXPECT_EQ(renderer.trianglesThisFrame, 0);
}

}  // namespace
}  // namespace physics_test
