// The endless mode's layer and wave rules of the run progress, and the level record's
// stage-bound members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/player_data.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "tests/support/game_world.hpp"

namespace {

// NextLayer steps layerCount up by one and starts the new layer before its first wave. Both
// maxWave and countDown depend on the new number, not on the layer just left.
TEST(RunTimeSaveData, NextLayerSetsTheWavesAndTheFirstCountdown) {
  struct Case {
    int layer;
    int maxWave;
    float countDown;
  };
  // Layers up to 9 have one wave, 10 to 20 two and later ones three, except that from 30 on a
  // multiple of ten has a single wave. The first countdown is 5 on layer 1 and on the multiples of
  // 11, and 3 on the other rows. Layer 110 meets both rules: one wave, countdown 5.
  const Case cases[] = {{1, 1, 5},  {2, 1, 3},  {9, 1, 3},  {10, 2, 3},  {11, 2, 5}, {12, 2, 3}, {19, 2, 3},
                        {20, 2, 3}, {21, 3, 3}, {22, 3, 5}, {29, 3, 3},  {30, 1, 3}, {31, 3, 3}, {33, 3, 5},
                        {40, 1, 3}, {55, 3, 5}, {60, 1, 3}, {110, 1, 5}, {121, 3, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("layer " + std::to_string(c.layer));
    RunTimeSaveData run;
    // One below the wanted layer, because NextLayer does the increment itself. The leftover wave 4
    // shows that the wave counter restarts at 0 instead of carrying over.
    run.layerCount = c.layer - 1;
    run.nowWave = 4;
    run.NextLayer();
    EXPECT_EQ(run.layerCount, c.layer);
    EXPECT_EQ(run.nowWave, 0);
    EXPECT_EQ(run.maxWave, c.maxWave);
    EXPECT_FLOAT_EQ(run.countDown, c.countDown);
  }
}

// Waves are counted from 1 as they start. A wave with another after it gives 30 seconds, while the
// last one gives 50, or 120 on a multiple of ten. Layer 25 therefore runs 30, 30, 50 and layer 10
// runs 30, 120.
TEST(RunTimeSaveData, NextWaveGivesThirtySecondsAndTheLastWaveItsLimit) {
  struct Case {
    int layer;
    int waves;
    float lastCountDown;
  };
  for (const Case& c : {Case{7, 1, 50}, Case{10, 2, 120}, Case{12, 2, 50}, Case{25, 3, 50}, Case{30, 1, 120}}) {
    SCOPED_TRACE("layer " + std::to_string(c.layer));
    RunTimeSaveData run;
    run.layerCount = c.layer - 1;
    run.NextLayer();
    // Covers the waves before the last, so it does not run at all on the one-wave layers 7 and 30.
    // There the single call after it must already give the long limit.
    for (int w = 1; w < c.waves; ++w) {
      run.NextWave();
      EXPECT_EQ(run.nowWave, w);
      EXPECT_FLOAT_EQ(run.countDown, 30);
    }
    run.NextWave();
    EXPECT_EQ(run.nowWave, c.waves);
    EXPECT_FLOAT_EQ(run.countDown, c.lastCountDown);
  }
}

// Scene types change every ten layers, with the tenth still belonging to the type it closes: 10 is
// type 1 and 11 is type 2. From layer 51 the type stays at 6, so 300 is 6 as well. Multiples of
// ten are boss layers, and that includes layer 0.
TEST(RunTimeSaveData, SceneTypeBossLayersAndRunSetUp) {
  struct Case {
    int layer;
    int sceneType;
    bool boss;
  };
  const Case cases[] = {{0, 1, true},  {1, 1, false},  {10, 1, true}, {11, 2, false}, {20, 2, true}, {41, 5, false},
                        {50, 5, true}, {51, 6, false}, {60, 6, true}, {61, 6, false}, {300, 6, true}};
  for (const Case& c : cases) {
    RunTimeSaveData run;
    run.layerCount = c.layer;
    EXPECT_EQ(run.sceneTypeIndex(), c.sceneType) << c.layer;
    EXPECT_EQ(run.isBoss(), c.boss) << c.layer;
  }
  RunTimeSaveData run;
  // Both values differ from a new run's, so the checks below tell what init() resets from what it
  // leaves alone.
  run.gameMode = RunTimeSaveData::GameMode::endlees;
  run.layerCount = 17;
  run.init();
  EXPECT_EQ(run.layerCount, 0);
  EXPECT_FLOAT_EQ(run.countDown, -1);
  EXPECT_EQ(run.gameMode, RunTimeSaveData::GameMode::endlees);  // the mode stays
}

using LevelRecordTest = testing_support::GameWorld;

TEST_F(LevelRecordTest, TheEndlessStageIsNamedByItsSceneTypeAndRowsAreLookedUp) {
  LevelSaveData level;
  // UpScene reads the layer from the shared run record, so it has to be set first. Layer 23 is
  // scene type 3, which turns the endless scene's name into "Level_3"; stage() counts from 0 and
  // gives 2 for it.
  RunTimeSaveData::body->layerCount = 23;
  level.UpScene("Level_EndlessLoop");
  EXPECT_TRUE(level.isEndless);
  EXPECT_EQ(level.nowScenenName, "Level_3");
  ASSERT_NE(level.sceneData, nullptr);
  EXPECT_EQ(level.sceneData->name, "Level_3");
  EXPECT_EQ(level.stage(), 2);
  // The same record is used again, so the row found for the endless stage must be replaced. A
  // scene with its own row keeps its name unchanged.
  level.UpScene("Level_2_ResetArea");
  EXPECT_EQ(level.nowScenenName, "Level_2_ResetArea");
  EXPECT_EQ(level.sceneData->name, "Level_2_ResetArea");
  // A scene without a row is logged and plays without one.
  level.UpScene("NoSuchStage");
  // The earlier row must not linger: sceneData goes back to null, and callers of stage() have to
  // expect -1.
  EXPECT_EQ(level.sceneData, nullptr);
  EXPECT_EQ(level.stage(), -1);
  EXPECT_TRUE(log->HasError("LevelSaveData: no Scenes row for \"NoSuchStage\""));
}

// Covers the gauge's gain per kill, then the two resets: NextStage for what belongs to one stage
// and Claer for what belongs to a whole run.
TEST_F(LevelRecordTest, TheGaugeRisesByTheStagesMonsterCount) {
  struct Case {
    int monsterCount;
    int kills;
    float gauge;
  };
  // 120 / count, at least 4 a kill, at most 100; no count at all fills the gauge.
  const Case cases[] = {{6, 1, 20}, {6, 5, 100}, {60, 1, 4}, {24, 2, 10}, {0, 1, 100}, {1, 3, 100}};
  for (const Case& c : cases) {
    LevelSaveData level;
    level.monsterCount = c.monsterCount;
    // One call per kill, so the cap is tested on the running sum. With 6 monsters a kill gives 20
    // and five give 100; with 60 the quotient 2 is raised to 4; with 1 the quotient 120 is cut to
    // 100.
    for (int i = 0; i < c.kills; ++i) level.AddDemonBlod(1);
    EXPECT_FLOAT_EQ(level.demonBlod, c.gauge) << c.monsterCount << " monsters, " << c.kills << " kills";
  }
  LevelSaveData level;
  level.demonBlod = 50;
  level.shopRefCount = 4;
  level.isCreateBoss = true;
  level.NextStage();
  EXPECT_EQ(level.demonBlod, 0);
  // The shop count restarts at 1, not 0, unlike the gauge beside it.
  EXPECT_EQ(level.shopRefCount, 1);
  EXPECT_FALSE(level.isCreateBoss);
  level.gameTime = 30;
  level.portalList = {1};
  // Claer reaches beyond its own record: the player's np and the static isLoad are reset too, so
  // both are set here to values it has to change.
  PlayerData::body->np = 40;
  LevelSaveData::isLoad = true;
  level.Claer();
  EXPECT_EQ(level.gameTime, 0);
  EXPECT_TRUE(level.portalList.empty());
  EXPECT_EQ(PlayerData::body->np, 0);
  EXPECT_FALSE(LevelSaveData::isLoad);
}

// ---- the rules of the other run-progress bodies, on the content's talent table

using RunProgressRules = testing_support::GameWorld;

// talentDic maps a talent's id to its level. The index passed to GetTalentData picks one of the
// row's value lists, and an index without a list reads 0, as 2 does for talent 102.
TEST_F(RunProgressRules, TalentValuesCostsAndPurchases) {
  auto& talents = TalentTreeSaveData::body->talentDic;
  EXPECT_EQ(TalentTreeSaveData::GetTalentData(102, 0), 0);  // never bought
  talents.Set(102, 2);
  EXPECT_EQ(TalentTreeSaveData::GetTalentData(102, 0), 2.0f);
  EXPECT_EQ(TalentTreeSaveData::GetTalentData(102, 1), 3.0f);
  EXPECT_EQ(TalentTreeSaveData::GetTalentData(102, 2), 0);
  int lv = 0;
  EXPECT_TRUE(TalentTreeSaveData::isAcquire(102, lv));
  EXPECT_EQ(lv, 2);
  // The price grows with the level already held: 60 at level 0 and 40 more for each level, so 140
  // here.
  EXPECT_EQ(TalentTreeSaveData::GetCost(102), 60 + 2 * 40);
  // A level beyond the row's values is logged and reads 0.
  talents.Set(102, 5);
  EXPECT_EQ(TalentTreeSaveData::GetTalentData(102, 0), 0);
  EXPECT_TRUE(log->HasError("talent 102 has no ar_paraA value for level 5"));

  // 102 needs 101 at its top level; 103 needs two levels in its tree too.
  talents.Clear();
  EXPECT_FALSE(TalentTreeSaveData::isCanAcquire(102));
  AssetManager::init(true);
  // Talent 101 costs 30 of these 500 souls. The balance of 470 must then hold through the test
  // purchase and the refused one.
  AssetManager::AddAsset(AssetType::soul, 500);
  TalentTreeSaveData::Acquire(101, false);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 470);
  EXPECT_TRUE(TalentTreeSaveData::isCanAcquire(102));
  EXPECT_FALSE(TalentTreeSaveData::isCanAcquire(103));
  TalentTreeSaveData::Acquire(102, true);  // a test purchase: the level without the souls
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 470);
  // The tree's level is the sum over its talents, 1 for 101 plus 1 for 102. That is the second
  // level 103 was waiting for.
  EXPECT_EQ(TalentTreeSaveData::GetTalentTreeLv(0), 2);
  EXPECT_TRUE(TalentTreeSaveData::isCanAcquire(103));
  TalentTreeSaveData::Acquire(101, false);  // at its top level: nothing
  EXPECT_EQ(*talents.Find(101), 1);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 470);
}

TEST_F(RunProgressRules, FlagsFusionBagsAndDifficulty) {
  EXPECT_TRUE(FlagSaveData::GetFlag(""));
  EXPECT_FALSE(FlagSaveData::GetFlag("门"));
  FlagSaveData::SetFlag("门", 1);
  EXPECT_TRUE(FlagSaveData::GetFlag("门"));
  FlagSaveData::SetFlag("门", 0);
  EXPECT_FALSE(FlagSaveData::GetFlag("门"));

  auto sword = std::make_shared<TreasuresData>(1001, 0);  // a type-0 treasure
  FusionSaveData::Remove(sword);                          // no bag of its type yet
  EXPECT_TRUE(log->HasError("FusionSaveData.Remove: no bag of type 0"));
  EXPECT_TRUE(FusionSaveData::GetBagList(0).empty());
  FusionSaveData::Add(sword);
  // The sword now lies in two bags, but GetFusionNum gives 1, since bag 7 is left out of the
  // count. It is also why the count drops to 0 after Remove although bag 7 still holds the sword.
  FusionSaveData::body->treasureBagDic[7] = {sword};  // beyond the counted bags
  FusionSaveData::SetEquip(sword, -1);
  EXPECT_EQ(FusionSaveData::GetEquip(0), sword);
  EXPECT_EQ(FusionSaveData::GetFusionNum(), 1);
  FusionSaveData::Remove(sword);
  // Removing an equipped treasure must also clear the equip entry; otherwise the slot would go on
  // holding a treasure the bag no longer has.
  EXPECT_EQ(FusionSaveData::GetEquip(0), nullptr);
  EXPECT_TRUE(FusionSaveData::body->treasureBagDic.ContainsKey(0));  // the bag stays, empty
  EXPECT_EQ(FusionSaveData::GetFusionNum(), 0);

  // The endless mode's difficulty comes from its layers.
  UserSaveData& user = *UserSaveData::body;
  user.gameBalance(2);
  LevelSaveData::body->isEndless = true;
  // One step of difficulty per 15 layers, capped at 5: 74 / 15 gives 4, 75 / 15 gives 5, and 200 /
  // 15 would be 13. The chosen difficulty 2 is only hidden meanwhile and returns when isEndless is
  // off.
  for (const auto& [layer, balance] : std::vector<std::pair<int, int>>{{14, 0}, {15, 1}, {74, 4}, {75, 5}, {200, 5}}) {
    RunTimeSaveData::body->layerCount = layer;
    EXPECT_EQ(user.gameBalance(), balance) << "layer " << layer;
  }
  LevelSaveData::body->isEndless = false;
  EXPECT_EQ(user.gameBalance(), 2);
  // Clearing a game at difficulty 2 unlocks 3, the next one. At 5, the top, nothing higher is
  // unlocked.
  UserSaveData::ClaerGame();
  EXPECT_EQ(user.unLockGameBalance, 3);
  user.gameBalance(5);
  UserSaveData::ClaerGame();
  EXPECT_EQ(user.unLockGameBalance, 5);
  TalentTreeSaveData::body->talentDic.Set(112, 2);
  EXPECT_EQ(UserSaveData::maxExtractCount(), 3);
}

// RunTalent(101) puts starting treasures on the children of "StartItems", one each. Talents 101
// and 103 grant two here but there is one place, so one treasure is placed and the shortage is
// logged.
TEST_F(RunProgressRules, TheStartingTreasuresGoToTheStartItemsAndStopWhenPlacesRunOut) {
  auto& talents = TalentTreeSaveData::body->talentDic;
  talents.Set(101, 1);
  talents.Set(103, 1);  // two treasures
  LevelSaveData::body->nowScenenName = "Level_1";
  ObjectPool::nameDic.Add("treasuresprefabenity", "Prefabs/Pickups/TreasuresPrefabEnity");
  ObjectPool::nameDic.Add("sef_treasuresshow_rank0", "Prefabs/Effects/SEF_TreasuresShow_Rank0");
  eng::SceneObject::Create("Treasures", eng::SceneObject::Create("BattleObjects"));
  eng::SceneObject* places = eng::SceneObject::Create("StartItems");
  eng::SceneObject* first = eng::SceneObject::Create("P0", places);
  first->transform.SetPosition({3, 1, 0});
  TalentTreeSaveData::RunTalent(101);
  const std::vector<TreasuresEntity*> placed = eng::Scene::FindAll<TreasuresEntity>();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->transform().position(), (eng::Vec3{3, 1, 0}));
  ASSERT_NE(placed[0]->treasuresData, nullptr);
  EXPECT_EQ(placed[0]->treasuresData->lv, 0);  // no rank talent: rank 0
  EXPECT_TRUE(log->HasError("\"StartItems\" has 1 places for 2 starting treasures"));
  // Elsewhere, in the endless mode or for another talent nothing is placed.
  TalentTreeSaveData::RunTalent(102);
  // Each condition is tried alone: endless mode is switched off again before the scene name
  // changes, so the last call can be stopped only by "Level_2". The treasure count must stay at 1
  // through all three calls.
  LevelSaveData::body->isEndless = true;
  TalentTreeSaveData::RunTalent(101);
  LevelSaveData::body->isEndless = false;
  LevelSaveData::body->nowScenenName = "Level_2";
  TalentTreeSaveData::RunTalent(101);
  EXPECT_EQ(eng::Scene::FindAll<TreasuresEntity>().size(), 1u);
}

}  // namespace
