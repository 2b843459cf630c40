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

// Copies of one room read their rows once between them; a cell painted in one stays its own,
// each still logs what its palette lacks, and they list their cells as a map read alone does.
TEST_F(TileMapTest, CopiesOfARoomShareTheirReadingAndPaintOnTheirOwn) {
  auto room = FromJson(R"({"name": "Room", "components": [{"type": "TileMap", "fields": {
      "origin": [3, -1], "rows": ["#=.#", "####", "==##"], "palette": {"#": 0, "=": 1}}}]})");
  auto a = eng::Templates::CloneDetached(*room);
  auto b = eng::Templates::CloneDetached(*room);
  auto* mapA = a->Get<eng::TileMap>();
  auto* mapB = b->Get<eng::TileMap>();
  EXPECT_EQ(mapA->GetCell(4, 1), 1);
  const auto before = mapA->Cells();
  EXPECT_EQ(mapB->Cells(), before);
  const auto versionA = mapA->version();

  mapB->ClearCell(3, 1);
  mapB->SetCell(4, 1, 0, 0);
  mapB->SetCell(9, 9, 0, 1);
  EXPECT_FALSE(mapB->HasCell(3, 1));
  EXPECT_EQ(mapB->GetCell(4, 1), 0);
  EXPECT_EQ(mapB->cellBounds().size, (eng::CellPos{7, 11}));
  EXPECT_TRUE(mapA->HasCell(3, 1));
  EXPECT_EQ(mapA->GetCell(4, 1), 1);
  EXPECT_FALSE(mapA->HasCell(9, 9));
  EXPECT_EQ(mapA->Cells(), before);
  EXPECT_EQ(mapA->version(), versionA);
  EXPECT_EQ(mapA->cellBounds().size, (eng::CellPos{4, 3}));
  EXPECT_EQ(room->Get<eng::TileMap>()->GetCell(4, 1), 1);

  // A map read alone from the same rows lists its cells in the same order.
  auto* alone = eng::SceneObject::Create("Alone")->Add<eng::TileMap>();
  alone->rows = mapA->rows;
  alone->palette = mapA->palette;
  alone->origin = mapA->origin;
  alone->LoadRows();
  alone->LoadRows();  // read again in its own table
  EXPECT_EQ(alone->Cells(), before);

  for (const char* name : {"One", "Two"}) {
    auto* broken = eng::SceneObject::Create(name)->Add<eng::TileMap>();
    broken->rows = {"#x"};
    broken->palette.entries = {{'#', 0}};
    EXPECT_EQ(broken->CellCount(), 1u);
  }
  EXPECT_TRUE(log->HasError("TileMap on \"One\": characters \"x\""));
  EXPECT_TRUE(log->HasError("TileMap on \"Two\": characters \"x\""));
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
  o->transform.SetLocalPosition({0, -1, 0});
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
  cam->transform.SetLocalPosition({0, 0, -10});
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

// Cells are dropped early by a rough screen test; every cell the exact corner test keeps must
// still be drawn, whatever the map's transform, and cells on every edge of the screen count.
TEST_F(TileMapTest, ViewDrawsEveryCellWithACornerTestOnScreen) {
  auto* cam = eng::SceneObject::Create("Camera");
  auto* camera = cam->Add<eng::Camera>();
  camera->orthographicSize = 5;
  auto* o = eng::SceneObject::Create("Room");
  auto* map = o->Add<eng::TileMap>();
  for (int x = -60; x < 60; ++x)
    for (int y = -40; y < 40; ++y) map->SetCell(x, y, 0, 0);
  auto* view = o->Add<eng::TileMapView>();
  struct Case {
    eng::Vec3 position, euler, scale, camera;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, -10}},              // cell edges on whole pixels
      {{0.3f, -0.7f, 0}, {0, 0, 0}, {1, 1, 1}, {31, 12.5f, -10}},  // a corner of the map on screen
      {{0, 0, 0}, {0, 0, 30}, {0.8f, 1.3f, 1}, {-4, 2, -10}},
      {{0.5f, 0, 0}, {0, 0, 90}, {1, 1, 1}, {3, -1, -10}},          // rows run up the screen
      {{2, 1, 0}, {0, 180, 0}, {-1, 0.5f, 1}, {10, -3, -10}},       // mirrored twice
      {{0, 0, 0}, {0, 0, 0}, {0.2f, 0.2f, 1}, {1.2f, -0.4f, -10}},  // many cells per screen
  };
  for (const Case& c : cases) {
    o->transform.SetLocalPosition(c.position);
    o->transform.SetLocalEulerAngles(c.euler);
    o->transform.SetLocalScale(c.scale);
    cam->transform.SetLocalPosition(c.camera);
    eng::RenderContext ctx{renderer, *camera, 320, 180, {}, 0};
    ctx.MapView();
    view->Draw(ctx);

    const eng::Vec3 origin = o->transform.TransformPoint({0, 0, 0});
    const eng::Vec3 ex = o->transform.TransformPoint({1, 0, 0}) - origin;
    const eng::Vec3 ey = o->transform.TransformPoint({0, 1, 0}) - origin;
    int want = 0;
    for (const auto& [cell, tile] : map->Cells()) {
      const auto x = static_cast<float>(cell.x), y = static_cast<float>(cell.y);
      const eng::Vec2 s[4] = {ctx.ToScreen(origin + ex * x + ey * y), ctx.ToScreen(origin + ex * (x + 1) + ey * y),
                              ctx.ToScreen(origin + ex * (x + 1) + ey * (y + 1)),
                              ctx.ToScreen(origin + ex * x + ey * (y + 1))};
      bool left = true, right = true, above = true, below = true;
      for (const eng::Vec2& p : s) {
        left &= p.x < 0;
        right &= p.x > 320;
        above &= p.y < 0;
        below &= p.y > 180;
      }
      if (!(left || right || above || below)) ++want;
    }
    EXPECT_GT(want, 0);
    EXPECT_LT(want, 120 * 80);
    EXPECT_EQ(view->lastCellsDrawn(), want) << c.position.x << " " << c.euler.z << " " << c.scale.x;
  }
}

}  // namespace
}  // namespace physics_test
