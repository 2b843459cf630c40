// The shipped stage catalogues against their room templates, read and measured by the game's own
// reader: what the level generator will build from them; and the pictures each stage type is
// drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/tile_map_view.hpp"
#include "engine/serial/dotnet_collections.hpp"
#include "engine/serial/image_codec.hpp"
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

// What the six stage types are drawn with: each type's tile sheet, the sheet its rooms name, and
// its parallax layers, the pictures its stage scene names. No two types may look alike: their
// ground tiles and their backgrounds differ in mean colour, and their ground tiles in pattern
// (the pixels' differences from the tile's own mean).
struct Picture {
  std::array<double, 3> mean{};
  std::vector<double> pattern;  // luminance less the mean, pixel by pixel
};

Picture Read(const std::string& sprite, int x0, int w) {
  static const std::vector<std::string> kPng{".png"};
  Picture p;
  auto file = eng::Assets::Resolve(sprite, kPng);
  if (!file) {
    ADD_FAILURE() << "no picture " << sprite;
    return p;
  }
  auto bytes = eng::ReadFileBytes(*file);
  auto image = bytes ? eng::DecodePng(*bytes) : std::nullopt;
  if (!image) {
    ADD_FAILURE() << "cannot read " << sprite;
    return p;
  }
  if (w == 0) w = image->width;
  int count = 0;
  std::vector<double> lum;
  for (int y = 0; y < image->height; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const std::uint8_t* px = &image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 4];
      const double l = px[3] ? 0.3 * px[0] + 0.59 * px[1] + 0.11 * px[2] : 0;
      lum.push_back(l);
      if (!px[3]) continue;
      for (int c = 0; c < 3; ++c) p.mean[c] += px[c];
      ++count;
    }
  if (count == 0) ADD_FAILURE() << sprite << " is empty";
  for (double& m : p.mean) m /= std::max(count, 1);
  const double mid = 0.3 * p.mean[0] + 0.59 * p.mean[1] + 0.11 * p.mean[2];
  for (double l : lum) p.pattern.push_back(l - mid);
  return p;
}

double ColourDistance(const Picture& a, const Picture& b) {
  return std::hypot(a.mean[0] - b.mean[0], a.mean[1] - b.mean[1], a.mean[2] - b.mean[2]);
}

double PatternDistance(const Picture& a, const Picture& b) {
  double sum = 0;
  for (std::size_t i = 0; i < std::min(a.pattern.size(), b.pattern.size()); ++i)
    sum += std::abs(a.pattern[i] - b.pattern[i]);
  return sum / static_cast<double>(std::max<std::size_t>(a.pattern.size(), 1));
}

TEST_F(StageRoomsTest, EveryStageTypeHasASheetAndBackgroundOfItsOwn) {
  std::vector<std::string> types;
  std::vector<Picture> grounds, backgrounds;
  for (int stage = 1; stage <= 6; ++stage) {
    auto scene = Configs::scenes.Item("Level_" + std::to_string(stage));
    ASSERT_TRUE(scene) << stage;
    types.push_back(scene->typeName);
    // The start room's ground stands on the type's own sheet: tile 0 (the surface) and tile 3
    // (the ground) are compared.
    const std::string kind = scene->typeName.substr(std::string("Tile_").size());
    const std::string sheet = "Image/Stage/" + kind + "/Tiles";
    auto catalogue = DataBase::GetJson("Config/Level", scene->typeName);
    ASSERT_TRUE(catalogue);
    const std::string first = catalogue.Value().At(0).Value().Member("name").Value().ToString();
    eng::SceneObject* room = ObjectPool::Instantiate(first, nullptr);
    ASSERT_NE(room, nullptr);
    eng::Transform* main = room->transform.Find("Main(Physics)/MainTile");
    ASSERT_NE(main, nullptr);
    const auto* view = main->sceneObject()->Get<eng::TileMapView>();
    auto own = eng::Assets::Load<eng::Sprite>(sheet);
    ASSERT_TRUE(view && view->sheet && own) << first;
    EXPECT_EQ(view->sheet->texture, own->texture) << first;
    ObjectPool::Return(room);
    Picture ground = Read(sheet, 48, 16);
    const Picture surface = Read(sheet, 0, 16);
    ground.pattern.insert(ground.pattern.end(), surface.pattern.begin(), surface.pattern.end());
    grounds.push_back(ground);
    // The stage's parallax layers; the far one, which fills the view, is compared.
    backgrounds.push_back(Read("Image/Stage/" + kind + "/BG_Far", 0, 0));
    for (const char* layer : {"BG_Mid", "BG_Near"}) Read("Image/Stage/" + kind + "/" + layer, 0, 0);
  }
  for (std::size_t i = 0; i < types.size(); ++i)
    for (std::size_t j = i + 1; j < types.size(); ++j) {
      SCOPED_TRACE(types[i] + " and " + types[j]);
      EXPECT_GT(ColourDistance(grounds[i], grounds[j]), 20);
      EXPECT_GT(PatternDistance(grounds[i], grounds[j]), 6);
      EXPECT_GT(ColourDistance(backgrounds[i], backgrounds[j]), 20);
    }
}

}  // namespace
