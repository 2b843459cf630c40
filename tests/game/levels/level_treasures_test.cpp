// The chest placement: a room's markers with a scripted random source (which marker, its chance,
// the story paper), and the shipped stages over many seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "game/config/configs.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_data.hpp"
#include "tests/game/levels/level_fixture.hpp"

namespace level_test {
namespace {

using LM = LevelManager;

// A marker as a room's plan gives it.
struct Marker {
  float randomRate = 1;
  int pLv = 0;
};

// What a marker became.
enum class Became { Nothing, Chest, Paper };

class PlacementWorld : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    Configs::Clear();
    MapTemplates(ASHBLADE_ASSETS_DIR, "Prefabs");
    terrain = eng::SceneObject::Create("Terrain");
    battle = eng::SceneObject::Create("BattleObjects");
    eng::SceneObject::Create("Treasures", battle);
    eng::SceneObject::Create("Team2", eng::SceneObject::Create("Characters", battle));
    UseScene("Level_2");  // scene type 2: stage 1
    LM::treasureRolls = {[this](int a, int b) { return Next(ints, a, b); },
                         [this](float a, float b) { return Next(floats, a, b); }};
  }
  void TearDown() override {
    LM::ResetForTests();
    ObjectPool::nameDic.Clear();
    GameWorld::TearDown();
    Configs::Clear();
  }
  static void UseScene(const std::string& name) {
    LevelSaveData::body->nowScenenName = name;
    LevelSaveData::body->sceneData = Configs::scenes.Item(name);
  }
  // The next scripted roll; a roll the script did not plan fails the test.
  template <class T>
  T Next(std::deque<T>& queue, T a, T b) {
    ++rolls;
    if (queue.empty()) {
      ADD_FAILURE() << "an unplanned roll in [" << a << ", " << b << "]";
      return a;
    }
    const T v = queue.front();
    queue.pop_front();
    return v;
  }
  // A room under "Terrain" whose "Treasures" group holds `markers`, 2 units apart.
  eng::SceneObject* AddRoom(const std::vector<Marker>& markers) {
    eng::SceneObject* room = eng::SceneObject::Create("Room_" + std::to_string(terrain->children().size()), terrain);
    room->transform.SetPosition({static_cast<float>(terrain->children().size()) * 100, 0, 0});
    eng::SceneObject* group = eng::SceneObject::Create("Treasures", room);
    for (std::size_t i = 0; i < markers.size(); ++i) {
      eng::SceneObject* o = eng::SceneObject::Create("Chest_" + std::to_string(i + 1), group);
      o->transform.SetLocalPosition({static_cast<float>(i) * 2, 0.5f, 0});
      auto* m = o->Add<TreasuresEntity>();
      m->randomRate = markers[i].randomRate;
      m->pLv = markers[i].pLv;
    }
    return room;
  }
  // What each marker of `room` became, in child order.
  static std::vector<Became> Outcome(eng::SceneObject* room) {
    std::vector<Became> out;
    for (const auto& marker : room->transform.Find("Treasures")->sceneObject()->children()) {
      EXPECT_FALSE(marker->IsActiveSelf()) << "every marker is hidden";
      const eng::Vec3 at = marker->transform.position();
      Became b = Became::Nothing;
      for (ChestEntity* c : eng::Scene::FindAll<ChestEntity>())
        if ((c->transform().position() - at).Length() < 0.01f) b = Became::Chest;
      for (TreasuresEntity* p : eng::Scene::FindAll<TreasuresEntity>())
        if ((p->transform().position() - at).Length() < 0.01f && p->treasuresData &&
            p->treasuresData->id == TreasuresData::bookID)
          b = Became::Paper;
      out.push_back(b);
    }
    return out;
  }

  eng::SceneObject* terrain = nullptr;
  eng::SceneObject* battle = nullptr;
  std::deque<int> ints;
  std::deque<float> floats;
  int rolls = 0;
};

constexpr Became N = Became::Nothing, C = Became::Chest, P = Became::Paper;

// Per room one marker drawn at random spawns with its chance (the draw at or under it); every
// marker above 1 spawns whatever the draw; while the page is unread each spawning marker has 11
// chances in 100 to be the story paper, once. Every marker takes its chance draw.
TEST_F(PlacementWorld, OneDrawnMarkerPerRoomAndEveryMarkerAboveOneSpawn) {
  struct Case {
    const char* what;
    std::vector<Marker> markers;
    std::deque<int> ints;  // the drawn index, then each story roll
    std::deque<float> floats;
    std::vector<Became> became;
  };
  const Case cases[] = {
      {"three of 0.5, the drawn one at its chance", {{0.5f}, {0.5f}, {0.5f}}, {1, 50}, {0.9f, 0.5f, 0.2f}, {N, C, N}},
      {"three of 0.5, the drawn one over its chance", {{0.5f}, {0.5f}, {0.5f}}, {0}, {0.51f, 0, 0}, {N, N, N}},
      {"rate 2 whatever the draw", {{2}, {0.5f}, {2}}, {1, 50, 50}, {1, 1, 1}, {C, N, C}},
      {"the paper on the first winning roll, once", {{2}, {2}, {2}}, {0, 20, 10}, {0, 0, 0}, {C, P, C}},
      {"a roll of 11 is a chest", {{2}}, {0, 11}, {0}, {C}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ints = c.ints;
    floats = c.floats;
    eng::SceneObject* room = AddRoom(c.markers);
    LM::CreateTreasures();
    EXPECT_EQ(Outcome(room), c.became);
    EXPECT_TRUE(ints.empty() && floats.empty()) << "planned rolls left over";
    eng::DestroyNow(room);
  }
}

// A marker's rank offset: pLv 2 at stage 1 holds a rank 3 treasure.
TEST_F(PlacementWorld, ARankOffsetRaisesTheStagesRank) {
  ints = {0, 50};
  floats = {0};
  AddRoom({{2, 2}});
  LM::CreateTreasures();
  std::vector<ChestEntity*> chests = eng::Scene::FindAll<ChestEntity>();
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_EQ(chests[0]->treasuresData->lv, 3);
  EXPECT_EQ(chests[0]->timeChest, 0) << "placed chests have no deadline";
}

// No paper once the page is read, nor without its story row (logged once); a group without
// markers takes no roll; the placement starts by giving back what an earlier one placed, and does
// nothing without "Terrain".
TEST_F(PlacementWorld, ReadPagesMissingRowsAndEmptyGroupsPlaceNoPaper) {
  auto row = Configs::story.Item(LM::StoryRowId());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(LM::StoryRowId(), 120);
  FlagSaveData::SetFlag(row->flagName, 1);
  eng::SceneObject* read = AddRoom({{2}, {2}});
  ints = {0};
  floats = {0, 0};
  LM::CreateTreasures();
  EXPECT_EQ(Outcome(read), (std::vector<Became>{C, C}));
  eng::DestroyNow(read);

  auto strange = std::make_shared<CFGName::Scenes>(*LevelSaveData::body->sceneData);
  strange->typeId = 9;
  LevelSaveData::body->sceneData = strange;
  eng::SceneObject* missing = AddRoom({{2}});
  AddRoom({});
  for (int call = 0; call < 2; ++call) {
    ints = {0};
    floats = {0};
    rolls = 0;
    LM::CreateTreasures();
    EXPECT_EQ(Outcome(missing), (std::vector<Became>{C}));
    EXPECT_EQ(rolls, 2) << "the empty group takes no roll";
    EXPECT_EQ(eng::Scene::FindAll<ChestEntity>().size(), 1u) << "the last placement's chest went back";
  }
  int logged = 0;
  for (const auto& line : log->Lines()) logged += line.text.find("no Story row 190") != std::string::npos;
  EXPECT_EQ(logged, 1);

  eng::DestroyNow(terrain);
  LM::CreateTreasures();
  EXPECT_EQ(eng::Scene::FindAll<ChestEntity>().size(), 1u);
}

// The shipped stages: over 200 seeds per stage every room spawns each marker above 1 and at most
// one other, and a stage holds at most one story paper; each stage has a chest from its start room.
TEST_F(PlacementWorld, TheShippedStagesPlaceTheirChestsByTheRules) {
  LM::treasureRolls = DropRolls::Game();
  LM::authoring = true;
  const JsonData scenes = Configs::scenes.jsonData();
  int stages = 0;
  for (int i = 0; i < scenes.Count(); ++i) {
    auto scene = Configs::scenes.Item(scenes.KeyAt(i).Value());
    if (!scene || scene->maxCount < 1) continue;
    SCOPED_TRACE(scene->name);
    UseScene(scene->name);
    int papers = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
      eng::Random::Seed(seed);
      LM::CreateLevel();
      LM::CreateTreasures();
      ++stages;
      int spawnedHere = 0;
      for (const auto& room : terrain->children()) {
        if (room->IsDestroyed()) continue;
        eng::Transform* group = room->transform.Find("Treasures");
        if (!group) continue;
        const std::vector<Became> became = Outcome(room.get());
        int chancy = 0;
        for (std::size_t m = 0; m < became.size(); ++m) {
          const float rate = group->sceneObject()->children()[m]->Get<TreasuresEntity>()->randomRate;
          if (rate > 1) {
            EXPECT_NE(became[m], N) << room->name << " seed " << seed;
          } else {
            chancy += became[m] != N;
          }
          papers += became[m] == P;
          spawnedHere += became[m] != N;
        }
        EXPECT_LE(chancy, 1) << room->name << " seed " << seed;
      }
      EXPECT_GE(spawnedHere, 1) << "seed " << seed;
      std::size_t stagePapers = 0;
      for (TreasuresEntity* p : eng::Scene::FindAll<TreasuresEntity>())
        stagePapers += p->treasuresData && p->treasuresData->id == TreasuresData::bookID;
      EXPECT_LE(stagePapers, 1u) << "seed " << seed;
      if (HasFailure()) return;
      if (seed % 20 == 0) {
        Frames(1);
        log->Clear();
      }
    }
    EXPECT_GT(papers, 0) << "the story paper never came in 200 stages";
  }
  EXPECT_EQ(stages, 6 * 200);
}

}  // namespace
}  // namespace level_test
