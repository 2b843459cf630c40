// Many seeds over every catalogue: the fixture one, and each shipped catalogue under
// assets/Config/Level/ with the shipped tables. Every run ends with one start, one end, at most
// one elite, no overlapping rooms, a two-way tree whose every opening meets a neighbour's at the
// same cells, and a way for the player to walk and jump from the start to "NextStage"; a shipped
// stage also holds a portal in every portal room and in the end room, and ground below its floors
// that covers no other room.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/tile_map.hpp"
#include "game/config/configs.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/level_catalogues.hpp"
#include "game/levels/level_rows.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/portal_entity.hpp"
#include "game/levels/sca_door_switch.hpp"
#include "tests/game/levels/level_fixture.hpp"

namespace level_test {
namespace {

using LM = LevelManager;
using Cell = std::pair<int, int>;

// The player in cells: 1 wide, 2 tall, one jump rises 4 and carries 4 across; falls any height.
constexpr int kJumpUp = 4;
constexpr int kJumpAcross = 4;
constexpr int kFallLimit = 400;

// The built stage as solid and one-way cells in world cells.
struct Stage {
  std::set<Cell> solid, platform;
  bool Free(int x, int y) const { return !solid.contains({x, y}); }
  bool BodyFree(int x, int y) const { return Free(x, y) && Free(x, y + 1); }
  bool Floor(int x, int y) const { return solid.contains({x, y - 1}) || platform.contains({x, y - 1}); }
  bool Stands(int x, int y) const { return BodyFree(x, y) && Floor(x, y); }
  // Where a body let go at (x, y) comes to stand; none when it falls out of the stage.
  std::optional<Cell> Fall(int x, int y) const {
    for (int i = 0; i < kFallLimit; ++i, --y) {
      if (!BodyFree(x, y)) return std::nullopt;
      if (Floor(x, y)) return Cell{x, y};
    }
    return std::nullopt;
  }
};

Stage Read(const eng::SceneObject& terrain) {
  Stage stage;
  for (const auto& room : terrain.children()) {
    if (room->IsDestroyed()) continue;
    const eng::SceneObject* main = LM::MainPhysics(*room);
    if (!main) continue;
    for (const eng::TileMap* map : main->GetAllInChildren<eng::TileMap>(true)) {
      const eng::SceneObject& o = *map->sceneObject();
      const bool oneWay = o.tag == "Platform" || o.name.find("Platform") != std::string::npos;
      const eng::Vec3 at = o.transform.position();
      for (const auto& [cell, tile] : map->Cells()) {
        const Cell c{cell.x + static_cast<int>(std::lround(at.x)), cell.y + static_cast<int>(std::lround(at.y))};
        (oneWay ? stage.platform : stage.solid).insert(c);
      }
    }
  }
  return stage;
}

// Whether the player can get from the start room's floor near x = 2 to "NextStage".
bool Walkable(const eng::SceneObject& terrain, std::string& why) {
  const Stage stage = Read(terrain);
  const eng::SceneObject& startRoom = *terrain.children().front();
  const int x0 = static_cast<int>(std::lround(startRoom.transform.position().x));
  const int y0 = static_cast<int>(std::lround(startRoom.transform.position().y));
  const int width = static_cast<int>(LM::startLink->tileData->size->x);
  const int height = static_cast<int>(LM::startLink->tileData->size->y);
  std::optional<Cell> start;
  for (int y = y0; y < y0 + height && !start; ++y)
    for (int d = 0; d < width && !start; ++d)
      for (int x : {x0 + 2 + d, x0 + 2 - d})
        if (!start && x >= x0 && x < x0 + width && stage.Stands(x, y)) start = Cell{x, y};
  if (!start) {
    why = "the start room has no floor";
    return false;
  }
  std::optional<eng::Vec3> goal;
  const_cast<eng::SceneObject&>(terrain).Walk([&](eng::SceneObject& o) {
    if (!goal && o.name == "NextStage") goal = o.transform.position();
  });
  if (!goal) {
    why = "no \"NextStage\"";
    return false;
  }
  const Cell target{static_cast<int>(std::floor(goal->x)), static_cast<int>(std::floor(goal->y))};
  std::set<Cell> seen{*start};
  std::queue<Cell> open;
  open.push(*start);
  auto reach = [&](std::optional<Cell> c) {
    if (c && seen.insert(*c).second) open.push(*c);
  };
  while (!open.empty()) {
    const auto [x, y] = open.front();
    open.pop();
    if (std::abs(x - target.first) <= 1 && std::abs(y - target.second) <= 1) return true;
    for (int dir : {-1, 1}) {
      if (stage.BodyFree(x + dir, y)) reach(stage.Fall(x + dir, y));
    }
    for (int up = 0; up <= kJumpUp; ++up) {
      if (up > 0 && !stage.BodyFree(x, y + up)) break;
      for (int dir : {-1, 1})
        for (int k = 1; k <= kJumpAcross && stage.BodyFree(x + dir * k, y + up); ++k)
          reach(stage.Fall(x + dir * k, y + up));
    }
  }
  why = "no walk or jump reaches \"NextStage\" from the start";
  return false;
}

int Kind(int kind) {
  int n = 0;
  for (const auto& link : LM::linkDataList) n += level_rows::TileType(*link->tileData) == kind;
  return n;
}

std::vector<std::pair<std::string, eng::Vec3>> Built(const eng::SceneObject& terrain) {
  std::vector<std::pair<std::string, eng::Vec3>> rooms;
  for (const auto& child : terrain.children())
    if (!child->IsDestroyed()) rooms.emplace_back(child->name, child->transform.localPosition);
  return rooms;
}

// The portals standing in the built rooms, each a direct child of its room.
int Portals(const eng::SceneObject& terrain) {
  int n = 0;
  for (const auto& room : terrain.children())
    if (!room->IsDestroyed())
      for (const auto& child : room->children()) n += !child->IsDestroyed() && child->Get<PortalEntity>() != nullptr;
  return n;
}

// One seed's stage against every property; failures name the seed. With `portals`, every portal
// room and the end room hold one portal each.
// The ground under the rooms: no fill cell is left inside another room, and under every room
// that has a fill each cell below its floor is either another room's or fill.
std::string FillFault(const eng::SceneObject& terrain) {
  struct Area {
    const eng::SceneObject* room;
    int px, py, x0, y0, x1, y1;
  };
  std::vector<Area> areas;
  for (const auto& room : terrain.children()) {
    const eng::SceneObject* main = room->IsDestroyed() ? nullptr : LM::MainPhysics(*room);
    if (!main) continue;
    eng::CellPos min;
    const eng::CellPos size = LM::GetTileMapSize(*main, min);
    const int px = static_cast<int>(std::lround(room->transform.position().x));
    const int py = static_cast<int>(std::lround(room->transform.position().y));
    areas.push_back({room.get(), px, py, px + min.x, py + min.y, px + min.x + size.x, py + min.y + size.y});
  }
  auto owner = [&](int x, int y) -> const eng::SceneObject* {
    for (const Area& a : areas)
      if (x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1) return a.room;
    return nullptr;
  };
  for (const Area& a : areas) {
    eng::Transform* fill = a.room->transform.Find("GroundFill");
    const eng::TileMap* map = fill ? fill->sceneObject()->Get<eng::TileMap>() : nullptr;
    if (!map) continue;
    std::set<Cell> cells;
    for (const auto& [cell, tile] : map->Cells()) {
      const Cell c{cell.x + a.px, cell.y + a.py};
      const eng::SceneObject* other = owner(c.first, c.second);
      if (other && other != a.room) return a.room->name + ": fill inside " + other->name;
      cells.insert(c);
    }
    for (int x = a.x0; x < a.x1; ++x)
      if (!cells.contains({x, a.y0 - 1}) && !owner(x, a.y0 - 1))
        return a.room->name + ": nothing below its floor at x " + std::to_string(x);
  }
  return "";
}

void CheckStage(const eng::SceneObject& terrain, std::uint64_t seed, bool fallback, bool portals) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  ASSERT_NE(LM::startLink, nullptr);
  EXPECT_EQ(level_rows::TileType(*LM::startLink->tileData), level_rows::kStart);
  EXPECT_EQ(Kind(level_rows::kStart), 0);
  EXPECT_EQ(Kind(level_rows::kEnd), 1);
  EXPECT_LE(Kind(level_rows::kElite), 1);
  EXPECT_EQ(LevelGeneratorAccess::Overlap(), 0);
  if (!fallback) {
    EXPECT_LE(static_cast<float>(LM::nowCount), LM::scene->maxRate * static_cast<float>(LM::scene->maxCount));
  }
  // A tree with links both ways: n rooms, n - 1 attachments, each owned once.
  const auto links = Reachable(LM::startLink);
  EXPECT_EQ(links.size(), LM::linkDataList.size() + 1);
  int edges = 0, owned = 0;
  for (const auto& link : links)
    for (auto dir : {LevelDirEnums::FRONT, LevelDirEnums::TOP, LevelDirEnums::DOWN, LevelDirEnums::BACK}) {
      auto next = link->Side(dir).get();
      if (!next) continue;
      ++edges;
      owned += link->Side(dir).owning();
      EXPECT_EQ(next->Side(LM::Opposite(dir)).get(), link);
    }
  EXPECT_EQ(edges, 2 * static_cast<int>(links.size() - 1));
  EXPECT_EQ(owned, static_cast<int>(links.size() - 1));
  if (auto hole = level_catalogues::UnmetOpening(LM::startLink)) ADD_FAILURE() << *hole;
  std::string why;
  EXPECT_TRUE(Walkable(terrain, why)) << why;
  if (portals) {
    EXPECT_EQ(Portals(terrain), Kind(level_rows::kPortal) + Kind(level_rows::kEnd));
  }
  EXPECT_EQ(FillFault(terrain), "");
}

// Runs `seeds` seeds of scene `scene` and checks each; then the same seed twice.
// `tick` runs a frame now and then, so destroyed rooms are freed and the log stays small.
void RunSeeds(const std::function<void()>& tick, eng::SceneObject* terrain, const std::string& scene, int seeds,
              bool portals = false) {
  SCOPED_TRACE(scene);
  LevelSaveData::body->nowScenenName = scene;
  LevelSaveData::body->sceneData = Configs::scenes.Item(scene);
  int fallbacks = 0;
  for (int s = 1; s <= seeds; ++s) {
    eng::Random::Seed(static_cast<std::uint64_t>(s));
    const int before = LM::fallbackCount;
    LM::CreateLevel();
    const bool fallback = LM::fallbackCount != before;
    fallbacks += fallback;
    CheckStage(*terrain, static_cast<std::uint64_t>(s), fallback, portals);
    if (::testing::Test::HasFailure()) return;
    if (s % 20 == 0) tick();
  }
  EXPECT_LT(fallbacks * 100, seeds) << fallbacks << " fallbacks in " << seeds << " seeds";
  for (std::uint64_t seed : {3u, 77u}) {
    eng::Random::Seed(seed);
    LM::CreateLevel();
    const auto first = Built(*terrain);
    eng::Random::Seed(seed);
    LM::CreateLevel();
    EXPECT_EQ(Built(*terrain), first) << "seed " << seed;
  }
}

class FixtureSeeds : public LevelWorld {
 protected:
  void Tick() {
    Frames(1);
    log->Clear();
  }
};

TEST_F(FixtureSeeds, EveryStageOfAThousandSeedsHoldsTogether) {
  for (const char* scene : {"Fix_Straight", "Fix_Back"}) {
    LM::ResetForTests();
    LM::authoring = true;
    RunSeeds([this] { Tick(); }, terrain, scene, 1000);
  }
}

// The shipped tables and templates, for every catalogue that has landed.
class ShippedSeeds : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    Configs::Clear();
    MapTemplates(ASHBLADE_ASSETS_DIR, "Prefabs");
    terrain = eng::SceneObject::Create("Terrain");
    eng::SceneObject* battle = eng::SceneObject::Create("BattleObjects");
    eng::SceneObject::Create("Team2", eng::SceneObject::Create("Characters", battle));
    LM::authoring = true;
  }
  void TearDown() override {
    LM::ResetForTests();
    ObjectPool::nameDic.Clear();
    GameWorld::TearDown();
  }
  void Tick() {
    Frames(1);
    log->Clear();
  }
  eng::SceneObject* terrain = nullptr;
};

std::vector<std::string> ShippedCatalogues() {
  const std::filesystem::path folder = std::filesystem::path(ASHBLADE_ASSETS_DIR) / "Config" / "Level";
  std::error_code ec;
  std::vector<std::string> catalogues;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") catalogues.push_back(entry.path().stem().string());
  std::sort(catalogues.begin(), catalogues.end());
  return catalogues;
}

// One catalogue per test, so the thousand seeds of each type run side by side.
class ShippedCatalogueSeeds : public ShippedSeeds, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedCatalogueSeeds, HoldTogetherOverAThousandSeeds) {
  const std::string& catalogue = GetParam();
  const JsonData scenes = Configs::scenes.jsonData();
  std::vector<std::string> rows;
  for (int i = 0; i < scenes.Count(); ++i) {
    auto row = Configs::scenes.Item(scenes.KeyAt(i).Value());
    if (row && row->typeName == catalogue && row->maxCount >= 1) rows.push_back(row->name);
  }
  EXPECT_FALSE(rows.empty()) << "no Scenes row generates from it";
  for (const std::string& scene : rows) {
    LM::ResetForTests();
    LM::authoring = true;
    RunSeeds([this] { Tick(); }, terrain, scene, 1000, true);
    if (HasFailure()) return;
  }
}

// Every generating stage over 200 seeds: once the rooms stand, each switch takes a uid of its
// own (the saved key of its state), its position's or, when an earlier switch holds that, the
// next free one above it.
TEST_F(ShippedSeeds, SwitchUidsAreUniquePerStageOverTwoHundredSeeds) {
  const JsonData scenes = Configs::scenes.jsonData();
  int switches = 0;
  for (int i = 0; i < scenes.Count(); ++i) {
    auto row = Configs::scenes.Item(scenes.KeyAt(i).Value());
    if (!row || row->maxCount < 1 || row->typeName.empty()) continue;
    SCOPED_TRACE(row->name);
    LM::ResetForTests();
    LM::authoring = true;
    LevelSaveData::body->nowScenenName = row->name;
    LevelSaveData::body->sceneData = row;
    for (int s = 1; s <= 200; ++s) {
      eng::Random::Seed(static_cast<std::uint64_t>(s));
      LM::CreateLevel();
      Tick();  // the last seed's rooms are freed, so only this stage's switches are found
      SCA_DoorSwitch::TakeUids();
      std::set<int> uids;
      for (SCA_DoorSwitch* sw : eng::Scene::FindAll<SCA_DoorSwitch>()) {
        ++switches;
        EXPECT_TRUE(uids.insert(sw->uid).second) << "seed " << s << ": uid " << sw->uid << " twice";
        EXPECT_GE(sw->uid, SCA_DoorSwitch::UidAt(sw->transform().position())) << "seed " << s;
      }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(switches, 0) << "no stage placed a switch";
}

// A stage in play, seeded: how many fixed steps pass before the battle starts, and a digest of
// the rooms standing after each of them (name and place, in child order) and the monsters.
struct PlayedStage {
  int steps = -1;
  std::uint64_t digest = 0;
};

PlayedStage Play(const std::string& scene, std::uint64_t seed, const eng::SceneObject& terrain,
                 const eng::LogCapture& log) {
  LM::ResetForTests();
  GameManager::ResetForTests();
  LevelSaveData::body->nowScenenName = scene;
  LevelSaveData::body->sceneData = Configs::scenes.Item(scene);
  eng::Random::Seed(seed);
  const int fallbacks = LM::fallbackCount;
  const int created = log.Count("Create:");
  PlayedStage played;
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const std::string& text) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  };
  auto add = [&](const eng::SceneObject& o) {
    const eng::Vec3 at = o.transform.position();
    mix(o.name + "@" + std::to_string(at.x) + "," + std::to_string(at.y) + ";");
  };
  // The rooms standing after each step, the waits' too: the player stands on them meanwhile.
  auto rooms = [&] {
    for (const auto& room : terrain.children())
      if (!room->IsDestroyed()) add(*room);
    mix("|");
  };
  LM::CreateLevel();
  for (int step = 0; step <= 3000; ++step) {
    rooms();
    if (log.Count("Create:") != created || LM::fallbackCount != fallbacks) {
      played.steps = step;
      break;
    }
    GameManager::FixedStepWork();
  }
  if (const eng::SceneObject* battle = eng::Scene::FindByName("BattleObjects"))
    if (const eng::Transform* team = battle->transform.Find("Characters/Team2"))
      for (int i = 0; i < team->childCount(); ++i)
        if (const eng::SceneObject* o = team->GetChild(i)->sceneObject(); !o->IsDestroyed()) add(*o);
  played.digest = h;
  return played;
}

// Recorded before generation planned its attempts ahead of building them: the same draws in the
// same order give the same rooms at the same places and the same monsters, and the battle starts
// after as many fixed steps (seeds with waits among them).
TEST_F(ShippedSeeds, SeededStagesKeepTheirRoomsMonstersAndWaitToTheBattle) {
  struct Case {
    const char* scene;
    std::uint64_t seed;
    int steps;
    std::uint64_t digest;
  };
  const std::vector<Case> cases = {
      {"Level_1", 1, 0, 0x188656e64852b44aull},   {"Level_1", 2, 0, 0x6567d4fe29abf2ddull},
      {"Level_1", 3, 1, 0xae11a9bae727adcull},    {"Level_1", 316, 0, 0xc610051120188c43ull},
      {"Level_2", 1, 0, 0xb11dbc30c222a9b6ull},   {"Level_2", 2, 0, 0xbf64281733f1bcd0ull},
      {"Level_2", 435, 1, 0xe8925036c99dc1c0ull}, {"Level_3", 1, 0, 0xf37604927351b1ccull},
      {"Level_3", 2, 2, 0x3df05fc552dbd6a9ull},   {"Level_3", 435, 17, 0xf49cb1b9bc36da0aull},
      {"Level_4", 1, 1, 0x6248b3c360b6dc84ull},   {"Level_4", 2, 0, 0x147126ad134e7b94ull},
      {"Level_4", 701, 1, 0x2063148aefbbb108ull}, {"Level_5", 1, 0, 0x17459dee636056b2ull},
      {"Level_5", 2, 0, 0xebac21ec89641020ull},   {"Level_5", 316, 0, 0xb000e6ab46429957ull},
      {"Level_6", 1, 0, 0xce948721108f3915ull},   {"Level_6", 3, 1, 0x87cad08ca81b94f6ull},
      {"Level_6", 316, 2, 0x101be2ab9233aa15ull}, {"Level_6", 435, 2, 0x5d5b008d97bd3ae8ull},
  };
  const bool record = std::getenv("ASHBLADE_RECORD_STAGES") != nullptr;
  for (const Case& c : cases) {
    const PlayedStage played = Play(c.scene, c.seed, *terrain, *log);
    EXPECT_EQ(played.steps, c.steps) << c.scene << " seed " << c.seed;
    EXPECT_EQ(played.digest, c.digest) << c.scene << " seed " << c.seed;
    Tick();
  }
  if (record)
    for (const char* scene : {"Level_1", "Level_2", "Level_3", "Level_4", "Level_5", "Level_6"})
      for (std::uint64_t seed : {1u, 2u, 3u, 61u, 316u, 435u, 701u}) {
        const PlayedStage played = Play(scene, seed, *terrain, *log);
        std::printf("      {\"%s\", %llu, %d, 0x%llxull},\n", scene, static_cast<unsigned long long>(seed),
                    played.steps, static_cast<unsigned long long>(played.digest));
        Tick();
      }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedCatalogueSeeds, ::testing::ValuesIn(ShippedCatalogues()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedCatalogueSeeds);

}  // namespace
}  // namespace level_test
