// The endless mode in its own stage: layers, waves, spawn points and timing, the cleared layer's
// exit and chest, the boss layers, the reset areas and the monster draws.
#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/config/configs.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/level_monster_data.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/ui_endless_tip.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace combat_test {
namespace {

class EndlessWorld : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    eng::Random::Seed(1);
    LoadTemplateMap();
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_EndlessLoop"));
    ASSERT_TRUE(LevelSaveData::body->isEndless);
  }
  static RunTimeSaveData& Run() { return *RunTimeSaveData::body; }
  static eng::SceneObject* Layer() {
    eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
    return terrain && !terrain->children().empty() ? terrain->children()[0].get() : nullptr;
  }
  static eng::SceneObject* LayerChild(const std::string& path) {
    eng::Transform* t = Layer() ? Layer()->transform.Find(path) : nullptr;
    return t ? t->sceneObject() : nullptr;
  }
  static eng::Vec3 Point(const std::string& name) {
    return LayerChild("MonsterCreatePos/" + name)->transform.position();
  }
  /// The registered monsters, in registration order.
  static std::vector<CharacterEntity*> Monsters() {
    std::vector<CharacterEntity*> out;
    for (const auto& r : BattleManager::entityList)
      if (CharacterEntity* c = r.Get(); c && c->teamId != 0) out.push_back(c);
    return out;
  }
  /// Enters layer `layer` (the run counting up to it) without waiting for the countdown.
  static void EnterLayer(int layer) {
    Run().layerCount = layer - 1;
    BattleManager::EndlessNextLayer(false);
    ASSERT_EQ(Run().layerCount, layer);
  }
  /// Removes every monster, as their deaths would.
  static void ClearMonsters() {
    for (CharacterEntity* c : Monsters()) BattleManager::Remove(c, true);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(EndlessWorld, TheStageStartsOnLayerOneWithItsCountdown) {
  EXPECT_EQ(Run().gameMode, RunTimeSaveData::GameMode::endlees);
  EXPECT_EQ(Run().layerCount, 1);
  EXPECT_EQ(Run().maxWave, 1);
  EXPECT_FLOAT_EQ(Run().countDown, 5);
  EXPECT_EQ(LevelSaveData::body->nowScenenName, "Level_1");
  ASSERT_NE(Layer(), nullptr);
  EXPECT_EQ(Layer()->name, "Endless_Layer_1(Clone)");
  EXPECT_FALSE(LayerChild("NextStage")->IsActiveSelf());
  EXPECT_FALSE(LayerChild("Platform(Physics)Chest")->IsActiveSelf());
  EXPECT_TRUE(eng::Scene::FindByName("BGS")->transform.Find("Level_1")->sceneObject()->IsActiveSelf());
  EXPECT_FALSE(eng::Scene::FindByName("BGS")->transform.Find("Level_2")->sceneObject()->IsActiveSelf());
  EXPECT_EQ(BattleManager::entityList.size(), 1u);  // the player alone
  // The endless panel counts the 5 s down and starts the wave.
  Seconds(4.8f);
  EXPECT_EQ(Run().nowWave, 0);
  Seconds(0.4f);
  EXPECT_EQ(Run().nowWave, 1);
  EXPECT_GE(Run().countDown, 49.5f);  // the last (only) wave's time limit of 50 s
  for (const auto& line : log->Lines())
    if (line.channel == eng::LogChannel::Error) ADD_FAILURE() << line.text;
}

// Layer 1: two monsters of rank 0 and one of rank 1, 0.25 s apart, at "POS"/"POSA" 1, 2, 1 by
// their attack type, each registered with the next uid and aimed at the player.
TEST_F(EndlessWorld, LayerOneSpawnsThreeMonstersAQuarterSecondApartAtTheirPoints) {
  BattleManager::EndlessNextWave();
  ASSERT_EQ(Run().nowWave, 1);
  std::vector<std::size_t> counts;
  std::vector<float> spawnX;  // where each stood at its first step, before it chases
  for (int step = 0; step < 40; ++step) {
    Frames(1, eng::Clock::fixedDelta);  // one fixed step each
    const std::vector<CharacterEntity*> now = Monsters();
    counts.push_back(now.size());
    for (std::size_t i = spawnX.size(); i < now.size(); ++i) spawnX.push_back(now[i]->transform().position().x);
  }
  // Spawned at the first step, 0.25 s (12 to 13 steps) later and 0.5 s later.
  auto firstWith = [&](std::size_t n) { return std::find(counts.begin(), counts.end(), n) - counts.begin(); };
  EXPECT_EQ(firstWith(1), 0);
  EXPECT_NEAR(firstWith(2), 12.5, 1);
  EXPECT_NEAR(firstWith(3), 25, 1);
  ASSERT_EQ(Monsters().size(), 3u);
  const std::vector<CharacterEntity*> m = Monsters();
  CharacterEntity* player = BattleManager::entityList[0].Get();
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("monster " + std::to_string(i));
    auto row = Configs::enemyData.Item(m[i]->eid);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->rank, i < 2 ? 0 : 1);
    EXPECT_TRUE(row->isRandom);
    const std::string point = std::string(row->attackType == 2 ? "POSA" : "POS") + (i % 2 ? "2" : "1");
    EXPECT_NEAR(spawnX[i], Point(point).x, 0.3f) << point;
    EXPECT_EQ(m[i]->uid(), static_cast<int>(i) + 1);
    EXPECT_EQ(m[i]->teamId, 1);
    EXPECT_EQ(m[i]->alertRange, 99999);
    EXPECT_EQ(m[i]->sceneObject()->parent()->name, "Team2");
    ASSERT_NE(m[i]->aiCtrl, nullptr);
    EXPECT_EQ(m[i]->aiCtrl->target.Get(), player);
  }
}

TEST_F(EndlessWorld, ClearingTheLastWaveOpensTheExitAndPutsAChestAtChestPos) {
  // Layer 12 has two waves: the first cleared brings the next one 3 s later, with no chest.
  EnterLayer(12);
  EXPECT_EQ(Run().maxWave, 2);
  BattleManager::EndlessNextWave();
  Seconds(3);
  ASSERT_FALSE(Monsters().empty());
  ClearMonsters();
  EXPECT_FLOAT_EQ(Run().countDown, 3);
  EXPECT_TRUE(eng::Scene::FindAll<ChestEntity>().empty());
  EXPECT_FALSE(LayerChild("NextStage")->IsActiveSelf());
  // The panel starts wave 2 when the 3 s are out; clearing it opens the layer.
  Seconds(3.2f);
  EXPECT_EQ(Run().nowWave, 2);
  Seconds(3);
  ClearMonsters();
  EXPECT_FLOAT_EQ(Run().countDown, -1);
  EXPECT_TRUE(LayerChild("NextStage")->IsActiveSelf());
  EXPECT_TRUE(LayerChild("Platform(Physics)Chest")->IsActiveSelf());
  ASSERT_EQ(eng::Scene::FindAll<ChestEntity>().size(), 1u);
  EXPECT_EQ(eng::Scene::FindAll<ChestEntity>()[0]->transform().position(),
            LayerChild("ChestPos")->transform.position());
  // The rates of stage 12 / 5 - 1 stop at rank 3.
  EXPECT_LE(eng::Scene::FindAll<ChestEntity>()[0]->treasuresData->lv, 3);
  // The cleared layer's countdown stays stopped.
  Seconds(1);
  EXPECT_FLOAT_EQ(Run().countDown, -1);
}

TEST_F(EndlessWorld, BossLayerTwentySpawnsItsFixedMonstersWaveByWave) {
  EnterLayer(20);
  EXPECT_EQ(Run().maxWave, 2);
  BattleManager::EndlessNextWave();
  // Read as they arrive: awake, they soon go for the player.
  std::vector<CharacterEntity*> m;
  for (int frame = 0; frame < 60 && m.size() < 2; ++frame) {
    Frames(1);
    m = Monsters();
  }
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0]->eid, 0);
  EXPECT_EQ(m[1]->eid, 14);
  EXPECT_NEAR(m[0]->sceneObject()->transform.position().x, Point("POS1").x, 0.3f);   // the slime walks
  EXPECT_NEAR(m[1]->sceneObject()->transform.position().x, Point("POSA2").x, 0.3f);  // the wraith flies
  ClearMonsters();
  EXPECT_FLOAT_EQ(Run().countDown, 3);
  BattleManager::EndlessNextWave();
  EXPECT_FLOAT_EQ(Run().countDown, 120);  // the boss layer's last wave
  Seconds(1);
  m = Monsters();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0]->eid, 23);
  ClearMonsters();
  ASSERT_EQ(eng::Scene::FindAll<ChestEntity>().size(), 1u);
  EXPECT_LE(eng::Scene::FindAll<ChestEntity>()[0]->treasuresData->lv, 5);  // drawn by the rates of stage 20 / 5 - 1
}

TEST_F(EndlessWorld, LayerFiftyUsesTheDungeonAndTheSceneTypeFollowsTheLayers) {
  struct Case {
    int layer;
    const char* templateName;
    const char* scene;
  };
  const Case cases[] = {{11, "Endless_Layer_2(Clone)", "Level_2"},
                        {50, "Dungeon_Endless_2(Clone)", "Level_5"},
                        {61, "Endless_Layer_6(Clone)", "Level_6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    EnterLayer(c.layer);
    ASSERT_NE(Layer(), nullptr);
    EXPECT_EQ(Layer()->name, c.templateName);
    EXPECT_EQ(eng::Scene::FindByName("Terrain")->children().size(), 1u);  // the old layer went back
    EXPECT_EQ(LevelSaveData::body->nowScenenName, c.scene);
    EXPECT_TRUE(eng::Scene::FindByName("BGS")->transform.Find(c.scene)->sceneObject()->IsActiveSelf());
  }
}

TEST_F(EndlessWorld, AResetAreaChangesNothing) {
  LevelSaveData::body->nowScenenName = "Level_1_ResetArea";
  const int before = Run().layerCount;
  eng::SceneObject* layer = Layer();
  BattleManager::EndlessNextLayer(false);
  BattleManager::EndlessNextWave();
  Seconds(1);
  EXPECT_EQ(Run().layerCount, before);
  EXPECT_EQ(Run().nowWave, 0);
  EXPECT_EQ(Layer(), layer);
  EXPECT_TRUE(Monsters().empty());
}

TEST(EndlessWaves, MonsterCountsByLayer) {
  struct Case {
    int layer;
    std::array<int, 4> counts;
    int total;
  };
  const Case cases[] = {
      {1, {2, 1, 0, 0}, 3}, {39, {10, 7, 4, 2}, 23}, {61, {10, 8, 6, 4}, 28}, {200, {10, 8, 6, 4}, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    const auto counts = BattleManager::WaveRankCounts(c.layer);
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), c.total);
  }
  EXPECT_EQ(BattleManager::BossWaveIds(10, 1), std::vector<int>{0});
  EXPECT_EQ(BattleManager::BossWaveIds(10, 2), std::vector<int>{14});
  EXPECT_EQ(BattleManager::BossWaveIds(40, 1), (std::vector<int>{1021, 1022}));
  EXPECT_EQ(BattleManager::BossWaveIds(70, 1), std::vector<int>{104});
}

// Draws over the shipped monster table: scene type 1 gives its own rows (13 fits everywhere);
// a rank without random rows is logged and gives -1.
TEST_F(EndlessWorld, MonsterDrawsFollowTheSceneTypeAndSkipMissingKeys) {
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(Level_MonsterData::GetMonsterID(0));
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 4, 13}));
  // No rank-1 row lists scene type 1: any random rank-1 row.
  drawn.clear();
  for (int i = 0; i < 200; ++i) drawn.insert(Level_MonsterData::GetMonsterID(1));
  EXPECT_EQ(drawn, (std::set<int>{3, 5, 6}));
  log->Clear();
  EXPECT_EQ(Level_MonsterData::GetMonsterID(5), -1);
  EXPECT_TRUE(log->HasError("Level_MonsterData: no random monster of rank 5"));
}

}  // namespace
}  // namespace combat_test
