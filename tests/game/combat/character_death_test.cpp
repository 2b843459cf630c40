// Death, its fade and its drops in the test stage; the drop rolls with a scripted random source;
// the tutorial stage, where the player is healed and warped instead of dying.
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/scenes.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/random.hpp"
#include "game/combat/death_drops.hpp"
#include "game/combat/player_data.hpp"
#include "game/combat/state_controller.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/gold_entity.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_guide.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/game/treasures/worn_hit_actions.hpp"
#include "tests/support/talents.hpp"

namespace combat_test {
namespace {

// Rolls taken from a script, each checked against the range it is asked for. A roll the script
// lacks fails the test and gives the low end.
struct ScriptedRolls {
  std::deque<int> ints;
  std::deque<float> floats;
  std::vector<std::pair<int, int>> intRanges;

  DropRolls Rolls() {
    return {[this](int a, int b) {
              intRanges.emplace_back(a, b);
              if (ints.empty()) {
                ADD_FAILURE() << "an int roll the script does not have";
                return a;
              }
              const int v = ints.front();
              ints.pop_front();
              return v;
            },
            [this](float a, float b) {
              EXPECT_EQ(a, 0.8f);
              EXPECT_EQ(b, 1.2f);
              if (floats.empty()) {
                ADD_FAILURE() << "a float roll the script does not have";
                return a;
              }
              const float v = floats.front();
              floats.pop_front();
              return v;
            }};
  }
};

// The level record on stage `stage`: a stage is its scene row's type less one. The row keeps the
// record's scene name, so the stage's start does not look the table's row up again.
void OnStage(int stage) {
  auto row = std::make_shared<CFGName::Scenes>();
  row->name = LevelSaveData::body->nowScenenName;
  row->typeId = stage + 1;
  LevelSaveData::body->sceneData = row;
}

// ---------------------------------------------------------------------------------------------
// The drop rolls

class DropRollTest : public testing_support::GameWorld {};

CFGName::EnemyData Row(int rank, float gold) {
  CFGName::EnemyData row;
  row.rank = rank;
  row.gold = gold;
  return row;
}

TEST_F(DropRollTest, SoulsGoldAndTreasuresByRankRunAndRolls) {
  struct Case {
    const char* what;
    int rank;
    float gold;
    int eid = 20;
    bool endless = false;
    int stage = 1;
    std::map<int, float> talents = {};
    float attr3 = 0;
    std::vector<int> ints = {};
    std::vector<float> floats = {};
    int souls = 0;
    int paid = 0;
    std::vector<int> treasures = {};
    int nextCount = 10;
  };
  // Stage 1 prices 100, so one unit of row gold with the float roll 1 is 20 gold.
  const Case cases[] = {
      {.what = "rank 0, soul roll 10", .rank = 0, .gold = 2, .ints = {10}, .floats = {1}, .souls = 1, .paid = 40},
      {.what = "rank 0, soul roll 11", .rank = 0, .gold = 2, .ints = {11}, .floats = {1}, .souls = 0, .paid = 40},
      {.what = "endless, roll 20",
       .rank = 0,
       .gold = 2,
       .endless = true,
       .ints = {20},
       .floats = {1},
       .souls = 1,
       .paid = 40},
      {.what = "endless, roll 21",
       .rank = 0,
       .gold = 2,
       .endless = true,
       .ints = {21},
       .floats = {1},
       .souls = 0,
       .paid = 40},
      {.what = "rank 3 always", .rank = 3, .gold = 2, .ints = {99}, .floats = {1}, .souls = 3, .paid = 40},
      {.what = "rank 3 endless: ceil 4.5",
       .rank = 3,
       .gold = 2,
       .endless = true,
       .ints = {99},
       .floats = {1},
       .souls = 5,
       .paid = 40},
      {.what = "talent 106 half again",
       .rank = 2,
       .gold = 2,
       .talents = {{106, 0.5f}},
       .ints = {0},
       .floats = {1},
       .souls = 3,
       .paid = 40},
      {.what = "rank 9 has no souls",
       .rank = 9,
       .gold = 2,
       .ints = {0},
       .floats = {1},
       .souls = 0,
       .paid = 40,
       .treasures = {2, -1},
       .nextCount = 40},
      // Row gold at most 1 takes a second roll: above 30 ends the drops, treasures included.
      {.what = "gold 1, skip roll 31", .rank = 4, .gold = 1, .ints = {0, 31}, .souls = 10, .paid = 0, .nextCount = 40},
      {.what = "gold 1, skip roll 30",
       .rank = 0,
       .gold = 1,
       .ints = {50, 30},
       .floats = {1.2f},
       .souls = 0,
       .paid = 24},
      {.what = "low roll 0.8", .rank = 0, .gold = 2, .ints = {50}, .floats = {0.8f}, .souls = 0, .paid = 32},
      {.what = "stage 7 prices as 5",
       .rank = 0,
       .gold = 2,
       .stage = 7,
       .ints = {50},
       .floats = {1},
       .souls = 0,
       .paid = 224},
      {.what = "talent 105 and attribute 3 multiply",
       .rank = 0,
       .gold = 2,
       .stage = 7,
       .talents = {{105, 0.5f}},
       .attr3 = 0.1f,
       .ints = {50},
       .floats = {1},
       .souls = 0,
       .paid = 369},
      {.what = "no gold in the row", .rank = 0, .gold = 0, .ints = {50, 0}, .floats = {1}, .souls = 0, .paid = 0},
      // Ranks of 4 and more: two treasures below id 1000 (the first at the stage's level + 1), one above.
      {.what = "rank 4 eid 20",
       .rank = 4,
       .gold = 3,
       .ints = {99},
       .floats = {1},
       .souls = 10,
       .paid = 60,
       .treasures = {2, -1},
       .nextCount = 40},
      {.what = "rank 5 eid 1200",
       .rank = 5,
       .gold = 3,
       .eid = 1200,
       .stage = 9,
       .ints = {99},
       .floats = {1},
       .souls = 20,
       .paid = 336,
       .treasures = {6},
       .nextCount = 40},
      {.what = "rank 5 endless: no treasure",
       .rank = 5,
       .gold = 3,
       .endless = true,
       .ints = {99},
       .floats = {1},
       .souls = 30,
       .paid = 60,
       .nextCount = 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelSaveData::body->isEndless = c.endless;
    OnStage(c.stage);
    testing_support::SetTalents(c.talents);
    PlayerData::treasuresAttr() = TreasuresAttr{};
    PlayerData::treasuresAttr().SetAttr(3, c.attr3);
    ScriptedRolls script{{c.ints.begin(), c.ints.end()}, {c.floats.begin(), c.floats.end()}, {}};
    const DeathDrops d = RollDeathDrops(Row(c.rank, c.gold), c.eid, script.Rolls());
    EXPECT_EQ(d.souls, c.souls);
    EXPECT_EQ(d.gold, c.paid);
    EXPECT_EQ(d.treasureLevels, c.treasures);
    EXPECT_EQ(d.isDelay, c.rank > 3);
    EXPECT_EQ(d.nextCount, c.nextCount);
    EXPECT_TRUE(script.ints.empty());
    EXPECT_TRUE(script.floats.empty());
    for (auto [a, b] : script.intRanges) EXPECT_TRUE(a == 0 && b == 100);
  }
}

TEST_F(DropRollTest, AStageWithoutAPriceRowPaysNoGoldButStillDropsTreasures) {
  LevelSaveData::body->sceneData = nullptr;  // no scene row: stage -1
  ScriptedRolls script{{99}, {}, {}};
  const DeathDrops d = RollDeathDrops(Row(4, 3), 20, script.Rolls());
  EXPECT_EQ(d.gold, 0);
  EXPECT_EQ(d.souls, 10);
  EXPECT_EQ(d.treasureLevels, (std::vector<int>{0, -1}));
  EXPECT_TRUE(log->HasError("TreasuresPrice: no row for level -1; monster 20 drops no gold"));
}

// ---------------------------------------------------------------------------------------------
// Scenarios in the test stage

class DeathTest : public TestStageWorld {
 protected:
  void SetUp() override {
    TestStageWorld::SetUp();
    eng::Random::Seed(3);
  }
  // The player at x -4.5 and the monsters asked for; waits for the pool's template map.
  void StartWith(std::vector<TestStageSpawn> monsters) {
    monsters.insert(monsters.begin(), Player({-4.5f, -3}));
    Start(monsters);
    for (int i = 0; i < 30 && ObjectPool::nameDic.empty(); ++i) Frames(1);
    ASSERT_FALSE(ObjectPool::nameDic.empty());
    AssetManager::init(true);
    player = Char(0);
    ASSERT_NE(player, nullptr);
  }
  // Brings `c` to 0 HP through the damage pipeline.
  static void Kill(CharacterEntity* c, CharacterEntity* killer) {
    c->invincibleTime = 0;
    c->entityData->battleDatas.hp = 1;
    ASSERT_TRUE(c->HitDmg(1000, true, DamageType::Melee, {}, killer, 0));
    ASSERT_TRUE(c->isDeath);
  }
  // Makes a monster another row's monster (its drops read the row of its id).
  static void BecomeMonster(CharacterEntity* c, int eid) {
    c->eid = eid;
    c->entityData->eid = eid;
  }
  static bool Listed(const CharacterEntity* c) {
    for (const auto& r : BattleManager::entityList)
      if (r.Get() == c) return true;
    return false;
  }

  CharacterEntity* player = nullptr;
};

TEST_F(DeathTest, AKillHealsAndRewardsTheKillerAndTheBodyLeavesThenFades) {
  StartWith({At("Enemy_Slime", {3.5f, -3.5f})});
  CharacterEntity* slime = Char(1);
  ASSERT_NE(slime, nullptr);
  player->entityData->battleDatas.hpMax = 100;
  player->entityData->battleDatas.hp = 40;
  PlayerData::body->np = 0;
  eng::SceneObject* weapon = slime->sceneObject()->transform.Find("Anime/WeaponRoot")->sceneObject();
  weapon->SetActive(true);  // killed mid-swing

  // The killing blow's own gains aside: the death itself.
  const treasures_test::TriggerLog triggers;
  slime->entityData->battleDatas.hp = 0;
  slime->Death(player);
  ASSERT_TRUE(slime->isDeath);
  EXPECT_FLOAT_EQ(player->hp(), 41.8f);  // 3 % of the missing 60
  EXPECT_EQ(PlayerData::body->np, 10);
  EXPECT_GT(LevelSaveData::body->demonBlod, 0);
  EXPECT_EQ(std::count(triggers.seen.begin(), triggers.seen.end(), TreasuresData::TriggerType::KILL), 1);
  EXPECT_FALSE(weapon->IsActiveSelf());
  EXPECT_EQ(slime->state(), "Death");

  // Nearly whole: the heal is at least 1.
  CharacterEntity* second = nullptr;
  {
    player->entityData->battleDatas.hp = 99.9f;
    eng::SceneObject* team = eng::Scene::FindByName("Team2");
    eng::SceneObject* o = eng::Templates::Spawn("Prefabs/Characters/Enemy_Slime", team);
    o->transform.SetPosition({6.5f, -0.5f, 0});
    second = o->Get<CharacterEntity>();
    second->initChar(false, 2);
    BattleManager::entityList.emplace_back(second);
    second->entityData->battleDatas.hp = 0;
    second->Death(player);
    EXPECT_FLOAT_EQ(player->hp(), 100);
  }

  eng::Ref<CharacterEntity> ref(slime);
  Seconds(0.9f);
  EXPECT_TRUE(Listed(slime));
  Seconds(0.2f);
  EXPECT_FALSE(Listed(slime));
  ASSERT_TRUE(ref.IsAlive());
  eng::SpriteView* sprite = slime->stateCtrl->animator.front()->sceneObject()->Get<eng::SpriteView>();
  Seconds(0.5f);
  ASSERT_TRUE(ref.IsAlive());
  EXPECT_GT(sprite->color.a, 0.3f);
  EXPECT_LT(sprite->color.a, 0.7f);
  Seconds(0.6f);
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_TRUE(Listed(player));
}

TEST_F(DeathTest, KilledMonstersDropSoulsAndCoinsThatPayExactlyTheirSum) {
  struct Case {
    const char* what;
    int eid;
    int stage;
    int gold;
    int souls;
  };
  // The scripted rolls: soul roll 0, the skip roll 0 (asked only for row gold at most 1), gold
  // factor 1. Rank 0 at stage 0: 60 × 0.2 = 12 gold, 1 soul. The rank-5 boss at stage 5:
  // 560 × 0.2 × 5 = 560 gold in coins split by 40, 20 souls, all delayed.
  const Case cases[] = {{"rank 0", 0, 0, 12, 1}, {"rank 5", 1011, 5, 560, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    StartWith({At("Enemy_Slime", {3.5f, -3.5f})});
    CharacterEntity* slime = Char(1);
    BecomeMonster(slime, c.eid);
    OnStage(c.stage);
    ScriptedRolls script{{0, 0}, {1}, {}};
    CharacterEntity::dropRolls = script.Rolls();

    std::map<AssetType, int> first, second;
    int firstCalls = 0, secondCalls = 0;
    AssetManager::AddEvent(AssetListener::Once([&](AssetType t, int n) {
      first[t] += n;
      ++firstCalls;
    }));
    AssetManager::AddEvent(AssetListener::Once([&](AssetType t, int n) {
      second[t] += n;
      ++secondCalls;
    }));
    Kill(slime, player);
    CharacterEntity::dropRolls = DropRolls::Game();
    // Delayed drops come one every 0.1 s; every pickup settles, flies in and pays.
    int most = 0;
    for (float t = 0; t < 8; t += 0.25f) {
      Seconds(0.25f);
      most = std::max(most, static_cast<int>(eng::Scene::FindAll<GoldEntity>().size()));
      if (t > 1 && eng::Scene::FindAll<GoldEntity>().empty() && GameManager::actionList().empty()) break;
    }
    EXPECT_GT(most, 0);
    EXPECT_TRUE(eng::Scene::FindAll<GoldEntity>().empty());
    EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), c.gold);
    EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), c.souls);
    const auto counts = AssetManager::Split(c.gold, c.eid >= 1000 ? 40 : 10);
    const int pickups = counts[0] + counts[1] + counts[2] + counts[3] + c.souls;
    EXPECT_EQ(firstCalls, pickups);
    EXPECT_EQ(secondCalls, pickups);
    EXPECT_EQ(first, (std::map<AssetType, int>{{AssetType::gold, c.gold}, {AssetType::soul, c.souls}}));
    EXPECT_EQ(second, first);
  }
}

TEST_F(DeathTest, ARankFourMonsterDropsTwoTreasuresHalfASecondApartBesideIt) {
  struct Case {
    const char* what;
    float x;
    float rightDx;  // where the right-hand treasure lands, from the monster's x
  };
  // Near the ledge (x 6 on, top -1) the right-hand ray meets "Ground" and the treasure stays over
  // the monster; in the open both go 2 units aside.
  const Case cases[] = {{"open floor", -1.5f, 2}, {"by the ledge", 4.5f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    StartWith({At("Enemy_Slime", {c.x, -3.5f})});
    Seconds(0.5f);
    CharacterEntity* monster = Char(1);
    BecomeMonster(monster, 12);  // rank 4, row gold 3
    const eng::Vec3 pos = Pos(monster);
    Kill(monster, player);

    // Each pickup as it appears, where it was put down before it falls.
    std::vector<eng::Ref<TreasuresEntity>> items;
    std::vector<eng::Vec3> placedAt;
    std::vector<int> stepsAt;
    for (int step = 1; step <= 60 && items.size() < 2; ++step) {
      GameManager::FixedStepWork();
      for (TreasuresEntity* t : Pickups())
        if (std::none_of(items.begin(), items.end(), [&](const auto& r) { return r.Get() == t; })) {
          items.emplace_back(t);
          placedAt.push_back(t->transform().position());
          stepsAt.push_back(step);
        }
    }
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NEAR(static_cast<float>(stepsAt[1] - stepsAt[0]) * eng::Clock::fixedDelta, 0.5f, 0.021f);
    EXPECT_EQ(placedAt[0], (pos + eng::Vec3{-2, 2, 0}));
    EXPECT_EQ(placedAt[1], (pos + eng::Vec3{c.rightDx, 2, 0}));
    // The first is drawn at rank 1 (stage 0: level 0 + 1) among the rows allowed there; the
    // second's rank comes from stage 0's rates, which stop at rank 2.
    const TreasuresData& first = *items[0].Get()->treasuresData;
    EXPECT_EQ(first.lv, 1);
    ASSERT_NE(first.data(), nullptr);
    EXPECT_LE(first.data()->qua, 1);
    EXPECT_LE(items[1].Get()->treasuresData->lv, 2);
    EXPECT_EQ(items[1].Get()->uid, items[0].Get()->uid + 1);
    int shows = 0;
    eng::Scene::ForEachActiveObject([&](eng::SceneObject& o) {
      if (o.name.rfind("SEF_TreasuresShow_Rank0", 0) == 0) {
        ++shows;
        EXPECT_NE(o.parent()->Get<TreasuresEntity>(), nullptr) << "the effect rides on its pickup";
      }
      return false;
    });
    EXPECT_EQ(shows, 2);
  }
}

TEST_F(DeathTest, ATreasureDueAfterASceneChangeIsNotDropped) {
  StartWith({At("Enemy_Slime", {-1.5f, -3.5f})});
  CharacterEntity* monster = Char(1);
  BecomeMonster(monster, 12);
  Kill(monster, player);
  for (int i = 0; i < 10 && Pickups().empty(); ++i) GameManager::FixedStepWork();
  ASSERT_EQ(Pickups().size(), 1u);
  ASSERT_TRUE(eng::Scenes::LoadNow("Level_0"));
  TreasuresEntity::CancelPendingSpawns();  // the tutorial's own weapon stays away
  for (int i = 0; i < 50; ++i) GameManager::FixedStepWork();
  EXPECT_TRUE(Pickups().empty());
}

TEST_F(DeathTest, ThePlayersDeathAsksForTheGameOverWindowAndNobodyOnItsTeamDrops) {
  StartWith({At("Enemy_Slime", {3.5f, -3.5f}), At("Enemy_Slime", {-1.5f, -3.5f}, "Team1")});
  CharacterEntity* ally = Char(1);  // Team1 comes first in the scene
  CharacterEntity* slime = Char(2);
  ASSERT_EQ(ally->teamId, 0);
  ASSERT_EQ(slime->teamId, 1);
  Kill(ally, slime);
  Kill(player, slime);
  EXPECT_EQ(log->Count("UI_GameOver: 0 souls held"), 1);
  const WindowTable::Entry* e = UIManager::windows.Find("UI_GameOver");
  ASSERT_NE(e, nullptr);
  UILayers layer{};
  ASSERT_TRUE(UIManager::GetRecordedLayer(e->window->sceneObject(), layer));
  EXPECT_EQ(layer, UILayers::AFTER_LAYER);
  EXPECT_EQ(GameManager::gameState, GameState::gameOver);

  Seconds(3);
  EXPECT_TRUE(eng::Scene::FindAll<GoldEntity>().empty());
  EXPECT_TRUE(Pickups().empty());
  // The player's object stays, invisible; the ally's is gone.
  eng::Ref<CharacterEntity> p(player);
  ASSERT_TRUE(p.IsAlive());
  EXPECT_FALSE(Listed(player));
  EXPECT_LE(player->stateCtrl->animator.front()->sceneObject()->Get<eng::SpriteView>()->color.a, 0);
  EXPECT_TRUE(eng::Scene::FindAll<CharacterEntity>().size() == 2u);
  // A second death is refused.
  player->Death(slime);
  EXPECT_EQ(log->Count("UI_GameOver: 0 souls held"), 1);
}

// ---------------------------------------------------------------------------------------------
// The tutorial stage

class TutorialTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_0"));
    Frames(1);
    for (int i = 0; i < 30 && ObjectPool::nameDic.empty(); ++i) Frames(1);
    // The player and the training slimes.
    ASSERT_GE(BattleManager::entityList.size(), 2u);
    player = BattleManager::entityList[0].Get();
    slime = BattleManager::entityList[1].Get();
    ASSERT_TRUE(player->isPlayer());
    ASSERT_FALSE(slime->isPlayer());
    ASSERT_EQ(LevelSaveData::body->sceneData->name, "Level_0");
  }
  static eng::Vec3 Point(int n) {
    eng::Vec3 p;
    EXPECT_TRUE(CharacterEntity::TutorialPoint("Event/RetrunPos_" + std::to_string(n), p));
    return p;
  }
  static eng::Vec3 Pos(const CharacterEntity* c) { return c->transform().position(); }

  CharacterEntity* player = nullptr;
  CharacterEntity* slime = nullptr;
};

TEST_F(TutorialTest, ThePlayerIsHealedAndWarpedInsteadOfDying) {
  struct Case {
    const char* what;
    int guide;
    int killerEid;  // -1: no killer
    int to;         // the checkpoint, 0: no warp
    bool monstersHealed;
  };
  const Case cases[] = {
      {"killed by eid 4", 3, 4, 1, true},          {"killed by eid 15", 3, 15, 2, true},
      {"killed by eid 16", 3, 16, 4, true},        {"killed by another", 3, 7, 0, true},
      {"no killer: a pit", 3, -1, 3, false},       {"past the guide's step 7", 9, 15, 5, false},
      {"past step 7, no killer", 8, -1, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UI_Guide::stageIndex = c.guide;
    const eng::Vec3 start{6, 2.1f, 0};  // on the tutorial's floor
    player->transform().SetPosition(start);
    player->entityData->battleDatas.hp = 0;
    slime->entityData->battleDatas.hp = 1;
    slime->eid = c.killerEid;
    player->Death(c.killerEid >= 0 ? slime : nullptr);
    EXPECT_FALSE(player->isDeath);
    EXPECT_EQ(player->hp(), player->hpMax());
    EXPECT_EQ(Pos(player), (c.to ? Point(c.to) + eng::Vec3{0, 0.2f, 0} : start));
    EXPECT_EQ(slime->hp(), c.monstersHealed ? slime->hpMax() : 1);
    if (c.to) {
      EXPECT_EQ(player->state(), "Warp");
    }
    Frames(20);
  }
  EXPECT_FALSE(UIManager::windows.Contains("UI_GameOver"));
  EXPECT_FALSE(log->HasError("Rookie_1"));
}

TEST_F(TutorialTest, AMissingCheckpointIsLoggedAndThePlayerStaysPut) {
  eng::DestroyNow(eng::Scene::FindByName("Rookie_1"));
  const eng::Vec3 at = Pos(player);
  player->entityData->battleDatas.hp = 0;
  player->Death(nullptr);
  EXPECT_FALSE(player->isDeath);
  EXPECT_EQ(player->hp(), player->hpMax());
  EXPECT_EQ(Pos(player), at);
  EXPECT_TRUE(log->HasError("Rookie_1/Event/RetrunPos_3 is missing from the tutorial scene"));
}

// Outside the tutorial the same death is a death.
TEST_F(TestStageWorld, OutsideTheTutorialThePlayerDies) {
  Start({Player({-4.5f, -3})});
  CharacterEntity* p = Char(0);
  p->entityData->battleDatas.hp = 0;
  p->Death(nullptr);
  EXPECT_TRUE(p->isDeath);
}

}  // namespace
}  // namespace combat_test
