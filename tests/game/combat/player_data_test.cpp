// The player's run data and shuriken data, with small tables of their own laid over the shipped
// content and the player standing in the test stage.
#include "game/combat/player_data.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/text_format.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/entity_data.hpp"
#include "game/config/configs.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/save/save_manager.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/talents.hpp"

namespace combat_test {
namespace {

// Three decimals are kept, so 0.08 reaches the JSON as 0.080. A table value with a finer fraction
// would be rounded before the code under test reads it.
std::string N(float v) { return eng::FormatFixed(v, 3); }

/// A skill row with every column; only id, template and cd matter here.
std::string SkillRow(int id, float cd) {
  // The same text serves as the row's key and its id column, so the two cannot disagree.
  const std::string n = std::to_string(id);
  std::string slots;
  // Each pass adds one parameter group, A to D, and starts with a comma, so the groups can be
  // joined straight onto the column before them.
  for (const char* c : {"A", "B", "C", "D"})
    slots += std::string(", \"type") + c + "\": [\"\"], \"para" + c + "\": 1, \"up" + c + "\": 0, \"max" + c +
             "\": 0, \"check" + c + "\": 0, \"show" + c + "\": 0";
  return "\"" + n + "\": {\"id\": " + n +
         ", \"nameID\": 0, \"nameStr\": \"s\", \"icon\": \"\", \"animeName\": \"\", \"template\": "
         "\"Skill_CrescentSlash\", \"pos\": [0, 0, 0], \"cd\": " +
         N(cd) +
         ", \"cost\": 10, \"isInvert\": true, \"describeId\": 0, \"describeStr\": \"\", \"dmgUseWord\": [\"\"]" +
         slots + "}";
}

// The type argument is also the key that Equip and Carry file a treasure under. Weapons and
// ninjutsu name their skill row in the skill argument, while rows without a skill pass 0.
std::string TreasureRow(int id, int type, int skill, int effetID) {
  const std::string n = std::to_string(id);
  return "\"" + n + "\": {\"id\": " + n +
         ", \"tid\": 0, \"nameID\": 0, \"nameStr\": \"t\", \"icon\": \"\", \"triggerType\": \"\", \"text\": \"\", "
         "\"type\": " +
         std::to_string(type) + ", \"qua\": 0, \"effetID\": " + std::to_string(effetID) +
         ", \"skill\": " + std::to_string(skill) + ", \"attrID\": 0, \"describe\": \"\"}";
}

// The two maximum columns stay 0, and that does not cap growth: shuriken 7 still rises from 5 to 9
// at rank 3. The template name carries the id, so a test can tell which row was read.
std::string BulletRow(int id, int capacity, float capacityUp, float chargeTime, int type, float pct, float upPct) {
  const std::string n = std::to_string(id);
  return "\"" + n + "\": {\"id\": " + n + ", \"name\": \"b\", \"capacity\": " + std::to_string(capacity) +
         ", \"capacityUp\": " + N(capacityUp) + ", \"capacityMax\": 0, \"chargeTime\": " + N(chargeTime) +
         ", \"type\": " + std::to_string(type) + ", \"pct\": " + N(pct) + ", \"upPct\": " + N(upPct) +
         ", \"maxPct\": 0, \"power\": 1, \"template\": \"Shuriken_" + n +
         "\", \"shotSpd\": 25, \"bulletPos\": [0.5, 0.9, 0], \"describe\": \"\"}";
}

/// The test stage with its player, and tables laid over the content: treasures 10 to 13
/// (weapons of skills 101 and 102, ninjutsu of skills 301 and 302), skill cooldowns 5, 10, 4
/// and 6 s; shuriken 0 (3 + 0.5 a rank), 7 (5 + 1.5 a rank, recharge 2 s) and 8 (type 1);
/// player level k with hpMax 100 + 10k and atk 10 + k.
class PlayerDataTest : public TestStageWorld {
 protected:
  // The tables go into a temporary folder that is put in front of the existing asset roots, so
  // these files are found before the shipped ones. The order matters: the config cache is cleared
  // last, so tables loaded earlier are dropped and the next lookup reads the new files.
  void SetUp() override {
    TestStageWorld::SetUp();
    root = testing_support::MakeTempDir("ashblade-playerdata-");
    Write("Config/Treasures/TreasuresSkill.json",
          "{" + SkillRow(101, 5) + "," + SkillRow(102, 10) + "," + SkillRow(301, 4) + "," + SkillRow(302, 6) + "}");
    Write("Config/Treasures/Treasures.json", "{" + TreasureRow(10, 0, 101, 0) + "," + TreasureRow(11, 0, 102, 0) + "," +
                                                 TreasureRow(12, 2, 301, 0) + "," + TreasureRow(13, 2, 302, 0) + "," +
                                                 TreasureRow(14, 0, 999, 0) + "," + TreasureRow(20, 1, 0, 7) + "," +
                                                 TreasureRow(21, 3, 0, 0) + "}");
    Write("Config/Treasures/Bullets.json", "{" + BulletRow(0, 3, 0.5f, 2.5f, 0, 0.5f, 0.08f) + "," +
                                               BulletRow(7, 5, 1.5f, 2, 0, 0.6f, 0.1f) + "," +
                                               BulletRow(8, 4, 0, 3, 1, 0.7f, 0) + "}");
    // Levels 0 to 30 are all written, because a run with no treasure is at level 0 and the tests
    // reach level 10. Level 5, for example, gets hpMax 150 and atk 15.
    std::string levels = "{";
    for (int k = 0; k <= 30; ++k) {
      const std::string n = std::to_string(k);
      levels += (k ? "," : "") +
                ("\"" + n + "\": {\"id\": " + n + ", \"name\": \"Lv\", \"hpMax\": " + std::to_string(100 + 10 * k) +
                 ", \"mpMax\": 0, \"atk\": " + std::to_string(10 + k) +
                 ", \"mgc\": 10, \"spd\": 8, \"hp\": " + std::to_string(100 + 10 * k) + ", \"mp\": 0}");
    }
    Write("Config/Char/PlayerData.json", levels + "}");
    auto roots = eng::Assets::Roots();
    roots.insert(roots.begin(), root);
    eng::Assets::SetRoots(roots);
    Configs::Clear();
  }
  void TearDown() override {
    TestStageWorld::TearDown();
    std::filesystem::remove_all(root);
  }
  /// The run data and what it reads, for cases that need a fresh run on the same stage.
  static void Reset() {
    // The run data is replaced by a new object, so a reference to the old body must not be used
    // across this call. The treasures, companions and talents are emptied too, since levels,
    // skills and capacities are computed from them.
    PlayerData::body = std::make_shared<PlayerData>();
    TreasuresManager::treasuresAttr() = TreasuresAttr();
    TreasuresManager::treasureDic().Clear();
    FusionSaveData::body->treasureEquipDic.Clear();
    TalentTreeSaveData::body->talentDic.Clear();
  }
  // An output stream does not create folders, so the parent path is made first. The temporary
  // stream closes at the end of its statement, so the file is complete when this returns.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << text;
  }
  // This only changes the worn treasures. The run data does not follow until init, UpLv or
  // UpSkillData is called.
  static void Equip(int type, int id, int rank) {
    TreasuresManager::treasureDic().Set(type, std::make_shared<TreasuresData>(id, rank));
  }
  // Puts a companion treasure in the fusion save data. SetEquip takes the data first and the type
  // second, the reverse of this helper's order.
  static void Carry(int type, int id, int rank) {
    FusionSaveData::SetEquip(std::make_shared<TreasuresData>(id, rank), type);
  }
  // The pointer starts out null, so a slot with no entry reads as null instead of failing the
  // lookup.
  static std::shared_ptr<SkillBase> Slot(int i) {
    std::shared_ptr<SkillBase> s;
    PlayerData::skillDic().TryGetValue(i, s);
    return s;
  }
  // Call this before init or UpLv in tests that check the character, because those calls hand the
  // stats to whoever is the player at that moment.
  CharacterEntity* StartWithPlayer() {
    Start({Player({0, kFloorY, 0})});
    return Char(0);
  }

  std::filesystem::path root;
};

TEST_F(PlayerDataTest, TheNpGaugeGainsWithAttribute12AndSpendsOnlyWhatItHolds) {
  struct Case {
    const char* what;
    float np, attr12;
    float add;
    float expected;
  };
  // With attribute 12 at 0.5 a gain of 10 becomes 10 * 1.5 = 15. The last row is the one that
  // proves losses are not scaled: at attribute 1 a scaled loss would leave 30, not 40.
  const Case adds[] = {
      {"a gain is scaled", 0, 0.5f, 10, 15},
      {"a loss is not, and stops at 0", 20, 0.5f, -30, 0},
      {"the gauge holds 100 at most", 50, 0, 200, 100},
      {"a loss keeps its size", 50, 1, -10, 40},
  };
  for (const Case& c : adds) {
    Reset();
    PlayerData::body->np = c.np;
    TreasuresManager::treasuresAttr().SetAttr(12, c.attr12);
    PlayerData::AddNP(c.add);
    EXPECT_FLOAT_EQ(PlayerData::body->np, c.expected) << c.what;
  }

  struct Pay {
    float np, cost;
    bool isMins;
    bool result;
    float left;
  };
  // Holding exactly the cost is enough, and a refused payment leaves the gauge untouched. With
  // isMins false the call only asks, so 80 stays 80.
  const Pay pays[] = {{50, 50, true, true, 0}, {49.9f, 50, true, false, 49.9f}, {80, 50, false, true, 80}};
  for (const Pay& p : pays) {
    PlayerData::body->np = p.np;
    EXPECT_EQ(PlayerData::isCanNP(p.cost, p.isMins), p.result) << p.np;
    EXPECT_FLOAT_EQ(PlayerData::body->np, p.left) << p.np;
  }
}

TEST_F(PlayerDataTest, ShurikenStockChargeAndDamageFollowRankTalentAndAttributes) {
  struct Case {
    const char* what;
    int id, lv;
    float talent206;
    int attrId;
    float attr;
    int capacity, useCapacity;
  };
  // Row one: 5 + 1.5 * 3 = 9.5 is cut to 9, and talent 2 makes 11. The deep cut gives 11 * 0.05 =
  // 0.55, which would be 0 without the minimum of one. In the third row 3.5 is cut to 3, then 3 *
  // 1.5 = 4.5 is cut to 4.
  const Case cases[] = {
      {"row, rank and talent, each cut to whole numbers", 7, 3, 2, 23, 0, 11, 11},
      {"a deep cut still leaves one", 7, 3, 2, 23, -0.95f, 11, 1},
      {"type 0 grows by attribute 23", 0, 1, 0, 23, 0.5f, 3, 4},
      {"type 0 ignores attribute 9", 0, 1, 0, 9, 1, 3, 3},
      {"type 1 grows by attribute 9", 8, 0, 0, 9, 1, 4, 8},
      {"talent fractions are cut", 0, 0, 1.9f, 23, 0, 4, 4},
  };
  for (const Case& c : cases) {
    Reset();
    // Talents and attributes are set after Reset, which would wipe them.
    testing_support::SetTalents({{206, c.talent206}});
    TreasuresManager::treasuresAttr().SetAttr(c.attrId, c.attr);
    BulletData b(c.id, c.lv);
    EXPECT_EQ(b.capacity(), c.capacity) << c.what;
    EXPECT_EQ(b.useCapacity(), c.useCapacity) << c.what;
  }
  Reset();
  BulletData b(7, 3);
  EXPECT_EQ(b.templateName(), "Shuriken_7");
  EXPECT_EQ(b.shotSpd, 25);
  EXPECT_FLOAT_EQ(b.bulletPos.y, 0.9f);
  EXPECT_FLOAT_EQ(b.pct(), 0.6f + 0.1f * 3);
  // Attribute 19 counts in GetPct but not in pct, which holds only the row and the rank: 0.9 * 1.5
  // = 1.35.
  TreasuresManager::treasuresAttr().SetAttr(19, 0.5f);
  EXPECT_FLOAT_EQ(b.GetPct(), 0.9f * 1.5f);
  EXPECT_FLOAT_EQ(b.chargeTime(), 2);
  TreasuresManager::treasuresAttr().SetAttr(10, 1);
  EXPECT_FLOAT_EQ(b.useChargeTime(), 1);
  // The live attributes still halve the charge time here, so getting 2 back shows that
  // GetChargeTime reads the set it is given.
  const TreasuresAttr none;
  EXPECT_FLOAT_EQ(b.GetChargeTime(&none), 2);

  // The log is emptied so that the error found below can only come from the missing row. Such a
  // shuriken is still usable: its damage is 0, but the minimum stock of one holds.
  log->Clear();
  BulletData missing(99, 0);
  EXPECT_TRUE(log->HasError("Bullets: no row for shuriken 99"));
  EXPECT_EQ(missing.useCapacity(), 1);
  EXPECT_EQ(missing.pct(), 0);
}

TEST_F(PlayerDataTest, InitStartsARunAndHandsTheStatsToThePlayer) {
  CharacterEntity* player = StartWithPlayer();
  ASSERT_NE(player, nullptr);
  Equip(0, 10, 0);
  Equip(2, 12, 2);
  Equip(1, 20, 5);
  // Talent 210 adds 20 to hpMax, 211 adds 3 to atk, and 212 gives revives cut to a whole number,
  // so 2.7 becomes 2.
  testing_support::SetTalents({{210, 20}, {211, 3}, {212, 2.7f}});
  // The gauge and a skill slot are filled beforehand, so the zero and the empty dictionary checked
  // below must be the work of init.
  PlayerData::body->np = 60;
  PlayerData::skillDic().Set(0, std::make_shared<SkillBase>());
  PlayerData::init();

  const PlayerData& d = *PlayerData::body;
  EXPECT_TRUE(d._skillDic.empty());
  EXPECT_EQ(d.np, 0);
  EXPECT_EQ(d.npMax, 100);
  // Each worn treasure adds its rank plus one: ranks 0, 2 and 5 give 1 + 3 + 6 = 10. Level 10 then
  // reads hpMax 200 and atk 20 before talents.
  EXPECT_EQ(d.lv, 1 + 3 + 6);
  EXPECT_EQ(d.reviveCount, 2);
  EXPECT_EQ(d.playerData.hpMax, 200 + 20);
  EXPECT_EQ(d.playerData.atk, 20 + 3);
  ASSERT_NE(d.bulletData, nullptr);
  EXPECT_EQ(d.bulletData->id, 0);  // the basic shuriken; equipping the treasure is the treasure manager's
  EXPECT_EQ(d.playerData.mpMax, 3);

  // The stats must arrive in both the character's base data and its battle data, and the character
  // shares the run's shuriken object.
  const EntityData& e = *player->entityData;
  EXPECT_EQ(e.charData.hpMax, 220);
  EXPECT_EQ(e.battleDatas.hpMax, 220);
  EXPECT_EQ(e.battleDatas.atk, 23);
  EXPECT_EQ(e.battleDatas.mpMax, 3);
  EXPECT_EQ(player->bulletData, d.bulletData);
}

TEST_F(PlayerDataTest, ALevelChangeKeepsThePlayersHpFraction) {
  CharacterEntity* player = StartWithPlayer();
  ASSERT_NE(player, nullptr);
  PlayerData::init();
  Datas& battle = player->entityData->battleDatas;
  ASSERT_EQ(battle.hpMax, 100);
  // A quarter of the health is left, so after the rise to 150 the character must hold 150 * 0.25 =
  // 37.5.
  battle.hp = 25;
  Equip(0, 10, 4);  // level 5: hpMax 150
  PlayerData::UpLv();
  EXPECT_EQ(PlayerData::body->lv, 5);
  EXPECT_FLOAT_EQ(battle.hpMax, 150);
  EXPECT_FLOAT_EQ(battle.hp, 37.5f);
  EXPECT_FLOAT_EQ(battle.atk, 15);

  // Attributes that grow the stock reach the player at once; the run data keeps the plain size.
  TreasuresManager::treasuresAttr().SetAttr(23, 1);
  // Shuriken 7 at rank 3 holds 9, which the run data keeps. Attribute 23 at 1 doubles it to 18 for
  // the character only.
  PlayerData::UpShuriken(7, 3, false);
  EXPECT_EQ(PlayerData::body->playerData.mpMax, 9);
  EXPECT_EQ(battle.mpMax, 18);
  EXPECT_EQ(player->entityData->charData.mpMax, 18);
  EXPECT_EQ(player->bulletData->id, 7);
  battle.mp = 18;
  TreasuresManager::treasuresAttr().SetAttr(23, 0);
  PlayerData::UpMp();
  EXPECT_EQ(battle.mpMax, 9);
  EXPECT_EQ(battle.mp, 9) << "clamped to the smaller stock";
}

TEST_F(PlayerDataTest, SkillSlotsFollowTheEquipmentAndKeepRunningCooldowns) {
  Equip(0, 10, 1);  // skill 101, cd 5
  Carry(0, 11, 0);  // companion skill 102, cd 10
  Equip(2, 12, 0);  // skill 301, cd 4
  PlayerData::UpSkillData();
  auto s0 = Slot(0), s1 = Slot(1), s2 = Slot(2);
  ASSERT_TRUE(s0 && s1 && s2);
  // No companion ninjutsu is carried, so the last slot stays empty. The worn skills take slots 0
  // and 1, and the companion weapon takes slot 2.
  EXPECT_EQ(Slot(3), nullptr);
  EXPECT_EQ(s0->id(), 101);
  EXPECT_EQ(s0->lv, 1);
  EXPECT_EQ(s1->id(), 301);
  EXPECT_FLOAT_EQ(s0->nowCD, 5) << "a new skill starts on cooldown";
  EXPECT_FLOAT_EQ(s0->effectRate, 1);
  // A companion's rate is 0.1 plus 0.9 times the main skill's cooldown over its own, here 0.55.
  EXPECT_FLOAT_EQ(s2->effectRate, 0.1f + 0.9f * (5.0f / 10.0f));

  // Cooling: main slots only, and on below 0.
  for (int i = 0; i < 300; ++i) PlayerData::FixedUpdate();
  EXPECT_NEAR(s0->nowCD, -1, 1e-3f);
  EXPECT_NEAR(s1->nowCD, -2, 1e-3f);
  EXPECT_FLOAT_EQ(s2->nowCD, 10);

  struct Case {
    const char* what;
    int type, id, rank;
    bool keeps;
  };
  // The rows build on each other without a Reset. The third keeps rank 2 from the second, so only
  // the skill differs.
  const Case cases[] = {
      {"the same skill at the same rank", 0, 10, 1, true},
      {"another rank", 0, 10, 2, false},
      {"another skill", 0, 11, 2, false},
  };
  for (const Case& c : cases) {
    auto before = Slot(0);
    // The value -0.5 marks the old skill: a kept slot still shows it, while a rebuilt one is back
    // at its full cooldown.
    before->nowCD = -0.5f;
    Equip(c.type, c.id, c.rank);
    PlayerData::UpSkillData();
    EXPECT_EQ(Slot(0) == before, c.keeps) << c.what;
    EXPECT_FLOAT_EQ(Slot(0)->nowCD, c.keeps ? -0.5f : Slot(0)->cd()) << c.what;
  }
  // Slot 0 now holds skill 102 (cd 10): the kept companion's rate follows it.
  EXPECT_EQ(Slot(2), s2);
  EXPECT_FLOAT_EQ(s2->effectRate, 1);

  // A treasure taken off empties its slot; a broken row is logged and leaves the slot empty.
  TreasuresManager::treasureDic().Remove(2);
  // Treasure 14 exists but names skill 999, which has no row, so the failure comes from the skill
  // lookup and not from the treasure.
  Equip(0, 14, 0);
  PlayerData::UpSkillData();
  EXPECT_EQ(Slot(0), nullptr);
  EXPECT_EQ(Slot(1), nullptr);
  EXPECT_TRUE(log->HasError("no TreasuresSkill row 999 for treasure 14"));
  EXPECT_FLOAT_EQ(Slot(2)->effectRate, 1) << "no main skill beside it";
}

TEST_F(PlayerDataTest, WithoutAPlayerCharacterTheRunDataStillWorks) {
  // Before the stage's first frame nobody is the player.
  Equip(0, 10, 2);
  // The stage is never started here, so these calls must update the run data alone and log no
  // error about the absent character. Rank 2 gives level 3 and hpMax 130.
  PlayerData::init();
  PlayerData::UpMp();
  PlayerData::UpBuff();
  EXPECT_EQ(PlayerData::body->lv, 3);
  EXPECT_EQ(PlayerData::body->playerData.hpMax, 130);
  EXPECT_EQ(PlayerData::body->playerData.mpMax, 3);
  EXPECT_FALSE(log->HasError("PlayerData"));
}

TEST_F(PlayerDataTest, UpBuffKeepsTheCharactersBuffsForTheNextStage) {
  CharacterEntity* player = StartWithPlayer();
  ASSERT_NE(player, nullptr);
  auto buff = std::make_shared<BattleBuff>();
  buff->id = 42;
  player->GetBuffList().Add(buff);
  PlayerData::UpBuff();
  ASSERT_NE(PlayerData::body->buffList, nullptr);
  ASSERT_EQ(PlayerData::body->buffList->size(), 1u);
  EXPECT_EQ((*PlayerData::body->buffList)[0], buff);
  EXPECT_EQ(PlayerData::body->buffList, player->entityData->buffList);  // the very list, as the save keeps it
}

TEST_F(PlayerDataTest, ASaveInAStageEnteredWithCarriedBuffsStoresTheirList) {
  // The exit carried stats and buffs: the character takes the list and the run data gives it up.
  LevelSaveData::body->playerBattleData = Datas(0);
  LevelSaveData::body->playerBattleData.atk = 20;
  LevelSaveData::body->playerBattleData.hp = LevelSaveData::body->playerBattleData.hpMax = 100;
  auto buff = std::make_shared<BattleBuff>();
  buff->id = 42;
  PlayerData::body->buffList = std::make_shared<eng::List<std::shared_ptr<BattleBuff>>>();
  PlayerData::body->buffList->Add(buff);
  CharacterEntity* player = StartWithPlayer();
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(PlayerData::body->buffList, nullptr);
  // The run data holds no list at this point, so the one found afterwards was put back by the
  // save. It is the character's own list, not a copy.
  SaveManager::SaveGame(0, nullptr);
  SaveManager::WaitForWrites();
  ASSERT_NE(PlayerData::body->buffList, nullptr);
  EXPECT_EQ(PlayerData::body->buffList, player->entityData->buffList);
  ASSERT_EQ(PlayerData::body->buffList->size(), 1u);
  EXPECT_EQ((*PlayerData::body->buffList)[0], buff);
}

}  // namespace
}  // namespace combat_test
