// The battle manager in the test stage: the stage's start through the game manager, uid
// numbering, removal during a walk over the registry, and the game-over settlement.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/sprite_view.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/save/save_manager.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/treasures/treasures_save_data.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/talents.hpp"

namespace combat_test {
namespace {

using BattleManagerTest = TestStageWorld;

int LiveCount() {
  return static_cast<int>(std::count_if(BattleManager::entityList.begin(), BattleManager::entityList.end(),
                                        [](const eng::Ref<CharacterEntity>& r) { return r.IsAlive(); }));
}

TEST_F(BattleManagerTest, TheStageStartsThroughTheGameManagerAndTheBattleManager) {
  // The stage loaded with the template map at hand: the start-up ran as it loaded.
  EXPECT_TRUE(BattleManager::isInit);
  EXPECT_EQ(BattleManager::initCount, 1);
  EXPECT_EQ(LevelManager::createCount, 1);
  EXPECT_TRUE(log->HasOrdinary(
      "BattleManager: registered 6 characters: PlayerChar, Enemy_Slime_1, Enemy_Archer_1, Enemy_Archer_2, "
      "Enemy_Slime_2, Enemy_Bat_1"));
  // The scene row gives the level record its stage and the music.
  const LevelSaveData& level = *LevelSaveData::body;
  EXPECT_EQ(level.nowScenenName, "TestStage");
  ASSERT_NE(level.sceneData, nullptr);
  EXPECT_EQ(level.sceneData->maxCount, 0);
  EXPECT_EQ(level.stage(), 0);
  EXPECT_EQ(level.monsterCount, 6);
  EXPECT_EQ(AudioManager::lastBGM, "BattleTheme");  // the music table's file for "试炼之地"
  EXPECT_FALSE(log->HasError("no scene row"));
  // Talent 101 not bought: no starting treasures (the stage's own come half a second in).
  EXPECT_TRUE(eng::Scene::FindAll<TreasuresEntity>().empty());
  // A fresh stage saves 2 s later; the characters come back on after their start.
  Frames(1);
  for (const auto& r : BattleManager::entityList) EXPECT_FALSE(r->sceneObject()->IsActiveSelf());
  Seconds(0.2f);
  for (const auto& r : BattleManager::entityList) EXPECT_TRUE(r->sceneObject()->IsActiveSelf());
  EXPECT_EQ(SaveManager::autoSaveRequests[0] + SaveManager::autoSaveRequests[1], 0);
  Seconds(2);
  EXPECT_EQ(SaveManager::autoSaveRequests[1], 1);
}

TEST_F(BattleManagerTest, UidsCountFromZeroAndAddedCharactersTakeOneMoreThanTheHighest) {
  Start({Player({-4.5f, -3}), At("Enemy_Slime", {-1, -3.5f}), At("Enemy_Slime", {1, -3.5f}),
         At("Enemy_Archer", {3, -3.5f}), At("Enemy_Bat", {-6, 2})});
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Char(static_cast<std::size_t>(i))->uid(), i);
  EXPECT_EQ(BattleManager::GetCharacterByUid(3), Char(3));
  EXPECT_EQ(BattleManager::GetCharacterByUid(-1), nullptr);  // a buff without creator
  EXPECT_EQ(BattleManager::GetCharacterByUid(9), nullptr);

  // A spawned character goes under the folder of its side and takes 5.
  eng::SceneObject* extra = eng::Templates::Spawn("Prefabs/Characters/Enemy_Slime", nullptr);
  ASSERT_NE(extra, nullptr);
  auto* c = extra->Get<CharacterEntity>();
  c->teamId = 1;
  BattleManager::AddChar(c, false);
  EXPECT_EQ(c->uid(), 5);
  EXPECT_EQ(extra->parent()->name, "Team2");
  EXPECT_EQ(extra->parent()->parent()->name, "Characters");
  EXPECT_EQ(c->teamId, 1);
  EXPECT_EQ(BattleManager::GetCharacterByUid(5), c);

  // Gaps do not matter: one more than the highest registered.
  BattleManager::Remove(Char(4), true);
  BattleManager::Remove(c, false);
  eng::SceneObject* late = eng::Templates::Spawn("Prefabs/Characters/Enemy_Slime", nullptr);
  BattleManager::AddChar(late->Get<CharacterEntity>(), false);
  EXPECT_EQ(late->Get<CharacterEntity>()->uid(), 4);

  // An empty registry gives 1.
  BattleManager::entityList.clear();
  eng::SceneObject* first = eng::Templates::Spawn("Prefabs/Characters/Enemy_Slime", nullptr);
  BattleManager::AddChar(first->Get<CharacterEntity>(), false);
  EXPECT_EQ(first->Get<CharacterEntity>()->uid(), 1);
  BattleManager::entityList.clear();
  EXPECT_EQ(BattleManager::GetCharacterByUid(1), nullptr);
}

// The story bosses come from the pool by their short names, as the boss entrances ask for them:
// each is its monster row's character, with the row's skills once it joins the battle.
TEST_F(BattleManagerTest, TheStoryBossesAreMadeByName) {
  Start({Player({-4.5f, -3})});
  struct Case {
    const char* name;
    int eid;
    bool flies;
  };
  for (const Case& c :
       {Case{"Rogue_Boss", 1011, false}, Case{"SkeletonKing_Boss", 1031, false}, Case{"DeathAnge_Boss", 1041, true}}) {
    SCOPED_TRACE(c.name);
    eng::SceneObject* boss = ObjectPool::Instantiate(c.name);
    ASSERT_NE(boss, nullptr);
    CharacterEntity* b = boss->Get<CharacterEntity>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->eid, c.eid);
    auto row = Configs::enemyData.Item(c.eid);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->template_, c.name);
    EXPECT_EQ(b->isFly, c.flies);
    ASSERT_NE(boss->transform.Find("Anime"), nullptr);
    EXPECT_NE(boss->transform.Find("Anime")->sceneObject()->Get<eng::SpriteView>(), nullptr);
    b->teamId = 1;
    BattleManager::AddChar(b, false);
    std::vector<int> skills;
    for (const auto& s : b->entityData->skillList) skills.push_back(s->id());
    ASSERT_TRUE(row->skills.has_value());
    EXPECT_EQ(skills, *row->skills);
    EXPECT_GT(b->hp(), 0);
  }
  Seconds(0.5f);
  for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
}

// A death inside an area hit removes a character while the hit walks the registry: the walk
// goes on over every entry, the removed one reads as gone, and the entry leaves at the next step.
TEST_F(BattleManagerTest, ARemovalDuringAWalkNeverBreaksTheWalk) {
  Start({Player({-4.5f, -3}), At("Enemy_Slime", {-1, -3.5f}), At("Enemy_Slime", {1, -3.5f}),
         At("Enemy_Archer", {3, -3.5f})});
  CharacterEntity* second = Char(2);
  std::vector<int> visited;
  for (const auto& ref : BattleManager::entityList) {
    CharacterEntity* c = ref.Get();
    if (!c) {
      visited.push_back(-1);
      continue;
    }
    visited.push_back(c->uid());
    if (c->uid() == 1) {
      BattleManager::Remove(c, false);      // the one being visited
      BattleManager::Remove(second, true);  // and one still ahead, destroyed at once
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, -1, 3}));
  EXPECT_EQ(LiveCount(), 2);
  EXPECT_EQ(BattleManager::GetCharacterByUid(1), nullptr);
  Frames(1);
  ASSERT_EQ(BattleManager::entityList.size(), 2u);
  EXPECT_EQ(Char(0)->uid(), 0);
  EXPECT_EQ(Char(1)->uid(), 3);
}

TEST_F(BattleManagerTest, GameOverKeepsHalfTheSoulsAndTheTalentsGold) {
  struct Case {
    float talent104;
    int gold, souls;
    int keptGold, keptSouls;
  };
  const Case cases[] = {
      {0, 500, 7, 0, 3}, {100, 40, 0, 40, 0}, {30, 100, 1, 30, 0}, {12.7f, 100, 9, 12, 4}, {-5, 100, 8, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.talent104) + " talent, " + std::to_string(c.gold) + " gold");
    testing_support::SetTalents({{104, c.talent104}});
    AssetManager::Clear(AssetType::gold);
    AssetManager::Clear(AssetType::soul);
    AssetManager::AddAsset(AssetType::gold, c.gold);
    AssetManager::AddAsset(AssetType::soul, c.souls);
    LevelSaveData& level = *LevelSaveData::body;
    level.portalList = {3, 4};
    level.relifeTreasures = std::make_shared<TreasuresData>(1001, 0);
    level.demonBlod = 40;
    BattleManager::isInit = true;
    BattleManager::GmmeOver();
    EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), c.keptGold);
    EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), c.keptSouls);
    EXPECT_FALSE(BattleManager::isInit);
    EXPECT_TRUE(level.portalList.empty());
    EXPECT_EQ(level.relifeTreasures, nullptr);
    EXPECT_EQ(level.demonBlod, 0);
  }
}

// The next run's first stage equips the treasure kept at the game over, silently, and clears it.
TEST_F(BattleManagerTest, TheKeptTreasureIsEquippedWhenTheNextRunStarts) {
  BattleManager::isInit = false;
  LevelSaveData::body->relifeTreasures = TreasuresData::Create(3001, 2);
  TreasuresSaveData::body->uidCount = 5;
  ASSERT_TRUE(eng::Scenes::LoadNow("TestStage"));
  // A fresh run counts from 0: the stage's two chests, one of them perhaps the story paper.
  EXPECT_EQ(TreasuresSaveData::body->uidCount + TreasuresSaveData::body->chestUidCount, 2);
  EXPECT_EQ(LevelSaveData::body->relifeTreasures, nullptr);
  auto kept = TreasuresManager::GetTreasuresData(2);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->id, 3001);
  EXPECT_EQ(kept->lv, 2);
  EXPECT_TRUE(log->HasOrdinary("BattleManager: the revival treasure 3001 is worn in slot 2"));
  // A later stage of the same run sets nothing up again.
  TreasuresSaveData::body->uidCount = 5;
  ASSERT_TRUE(eng::Scenes::LoadNow("TestStage"));
  EXPECT_EQ(TreasuresSaveData::body->uidCount, 5);
}

// A kept treasure whose row is gone (a table changed under a save) is logged, and the run
// starts without it.
TEST_F(BattleManagerTest, AKeptTreasureOfAnUnknownRowIsLoggedAndTheRunStartsWithoutIt) {
  BattleManager::isInit = false;
  auto unknown = std::make_shared<TreasuresData>(99999, 0);
  unknown->isReLifeItem = true;
  LevelSaveData::body->relifeTreasures = unknown;
  ASSERT_TRUE(eng::Scenes::LoadNow("TestStage"));
  EXPECT_TRUE(log->HasError("TreasuresManager.Add: no Treasures row for treasure 99999; it is not worn"));
  EXPECT_EQ(LevelSaveData::body->relifeTreasures, nullptr);
  EXPECT_TRUE(BattleManager::isInit);
  for (int slot = 0; slot < 6; ++slot) {
    EXPECT_NE(TreasuresManager::GetTreasuresData(slot), unknown) << slot;
  }
  EXPECT_FALSE(log->HasOrdinary("BattleManager: the revival treasure"));
}

}  // namespace
}  // namespace combat_test
