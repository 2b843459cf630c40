// Measuring a room's painted tile map, as tile placement and the camera bounds use it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/tile_map.hpp"
#include "game/levels/level_manager.hpp"
#include "tests/support/game_world.hpp"

namespace {

class TileMapSizeTest : public testing_support::GameWorld {
 protected:
  static eng::TileMap* Map(eng::SceneObject* o, const std::vector<eng::CellPos>& cells) {
    auto* map = o->Add<eng::TileMap>();
    for (eng::CellPos c : cells) map->SetCell(c.x, c.y, 0, 0);
    return map;
  }
};

TEST_F(TileMapSizeTest, MeasuresThePaintedCellsWithinTheMapsSize) {
  struct Case {
    const char* what;
    std::vector<eng::CellPos> cells;
    eng::CellPos size, min;
  };
  const Case cases[] = {
      {"painted from (0, 0) up to (23, 11)", {{0, 0}, {23, 11}, {5, 5}}, {24, 12}, {0, 0}},
      {"painted from below 0", {{-4, -1}, {3, 0}}, {8, 2}, {-4, -1}},
      // Bounds from (2, 3) and 8 by 5 across: the scan stops before x = 8 and y = 5.
      {"painted away from (0, 0): the far cells are lost", {{2, 3}, {9, 7}, {7, 4}}, {6, 2}, {2, 3}},
      {"nothing painted", {}, {-9999, -9999}, {10000, 10000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::SceneObject* o = eng::SceneObject::Create("Main(Physics)");
    Map(o, c.cells);
    eng::CellPos min;
    EXPECT_EQ(LevelManager::GetTileMapSize(*o, min), c.size);
    EXPECT_EQ(min, c.min);
  }
}

TEST_F(TileMapSizeTest, FallsBackToMainTileAndWidensBySubMainTile) {
  eng::SceneObject* room = eng::SceneObject::Create("Room");
  eng::SceneObject* main = eng::SceneObject::Create("Main(Physics)", room);
  Map(eng::SceneObject::Create("MainTile", main), {{0, 0}, {9, 3}});
  eng::CellPos min;
  EXPECT_EQ(LevelManager::GetTileMapSize(*main, min), (eng::CellPos{10, 4}));
  EXPECT_EQ(min, (eng::CellPos{0, 0}));
  // A second map beside the measured one that reaches higher: its top row + 1 - the main min.y.
  Map(eng::SceneObject::Create("SubMainTile", main), {{0, 0}, {4, 6}});
  EXPECT_EQ(LevelManager::GetTileMapSize(*main, min), (eng::CellPos{10, 7}));
  EXPECT_EQ(min, (eng::CellPos{0, 0}));

  eng::SceneObject* bare = eng::SceneObject::Create("Bare");
  EXPECT_EQ(LevelManager::GetTileMapSize(*bare, min), (eng::CellPos{-9999, -9999}));
  EXPECT_TRUE(log->HasError("\"Bare\" has no tile map to measure"));
}

}  // namespace
