// The shipped stage catalogues against their room templates, read and measured by the game's own
// reader: what the level generator will build from them.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/serial/dotnet_collections.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "game/config/configs.hpp"
#include "game/config/data_base.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/level_manager.hpp"
#include "tests/support/game_world.hpp"

namespace {

class StageRoomsTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    // The packaged template-name map the pool finds rooms by, read at once rather than over
    // the game manager's first frames.
    auto map = eng::Assets::Load<eng::BinaryAsset>(ObjectPool::mapFileName);
    ASSERT_TRUE(map);
    auto names = eng::nrbf::Deserialize<eng::Dictionary<std::string, std::string>>(map->bytes);
    ASSERT_TRUE(names && names.Value());
    ObjectPool::nameDic = std::move(*names.Value());
  }
};

TEST_F(StageRoomsTest, EveryRoomBuildsAndMeasuresItsCatalogueSize) {
  int rooms = 0;
  for (int stage = 1; stage <= 6; ++stage) {
    auto scene = Configs::scenes.Item("Level_" + std::to_string(stage));
    ASSERT_TRUE(scene) << stage;
    auto catalogue = DataBase::GetJson("Config/Level", scene->typeName);
    ASSERT_TRUE(catalogue) << scene->typeName;
    ASSERT_EQ(catalogue.Value().GetKind(), JsonData::Kind::Array) << scene->typeName;
    for (int i = 0;; ++i) {
      auto entry = catalogue.Value().At(i);
      if (!entry) break;
      const std::string name = entry.Value().Member("name").Value().ToString();
      SCOPED_TRACE(scene->typeName + "/" + name);
      const eng::CellPos size{entry.Value().Member("size").Value().At(0).Value().toInt().Value(),
                              entry.Value().Member("size").Value().At(1).Value().toInt().Value()};
      auto row = Configs::levels.Item(name);
      ASSERT_TRUE(row);
      eng::SceneObject* room = ObjectPool::Instantiate(name, nullptr);
      ASSERT_NE(room, nullptr);
      eng::Transform* physics = room->transform.Find("Main(Physics)");
      ASSERT_NE(physics, nullptr);
      eng::CellPos min;
      EXPECT_EQ(LevelManager::GetTileMapSize(*physics->sceneObject(), min), size);
      EXPECT_EQ(min, (eng::CellPos{0, 0}));
      EXPECT_NE(room->transform.Find("CorridorLayer/Corridor"), nullptr);
      EXPECT_EQ(room->transform.Find("NextStage") != nullptr, row->tileType == 100);
      ObjectPool::Return(room);
      ++rooms;
    }
  }
  EXPECT_GE(rooms, 6 * 17);
  EXPECT_FALSE(log->HasError("palette"));
}

}  // namespace
