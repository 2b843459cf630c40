#include "game/combat/battle_buff.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/levels/user_save_data.hpp"

#include <gtest/gtest.h>

#include "buff_fixture.hpp"
#include "tests/support/comma_locale.hpp"

namespace buff_test {
namespace {

using BattleBuffTest = BuffWorld;

struct Totals {
  Datas plus;
  Datas pct;
  float dmgPct = 0;
  float dmgData = 0;
};

Totals Apply(BattleBuff& b) {
  Totals t;
  b.ApplyBuffData(t.plus, t.pct, t.dmgPct, t.dmgData);
  return t;
}

// One entry on a zero start, so each field shows exactly what the entry added.
TEST_F(BattleBuffTest, EntryLanguage) {
  struct Case {
    const char* entry;
    float Datas::*field = nullptr;  // the stat changed, null for none
    bool percent = false;           // in the percent total, else the flat one
    float value = 0;
    float dmgPct = 0, dmgData = 0;
    const char* logged = nullptr;
  };
  const Case cases[] = {
      {"ATK(10)", &Datas::atk, false, 10},
      {"ATK(10%)", &Datas::atk, true, 0.1f},
      {"ATK（10）", &Datas::atk, false, 10},  // full-width brackets
      {"ATK（10%)", &Datas::atk, true, 0.1f},
      {"ATK()", &Datas::atk, false, 1},
      {"ATK()x"},
      {"ATK"},
      {"ATK(10"},
      {"ATK10)"},
      {"atk(10)"},
      {"ATK(10)//note", nullptr, false, 0, 0, 0, "// Detected"},
      {"ATK(abc)", nullptr, false, 0, 0, 0, "错误的BUFF数据"},
      {"ATK(1.5.2)", nullptr, false, 0, 0, 0, "错误的BUFF数据"},
      {"ATK(-2.5)", &Datas::atk, false, -2.5f},
      {"ATK_DMG(30%)", &Datas::atkDMG, true, 0.3f},
      {"MGC(4)", &Datas::mgc, false, 4},
      {"MGC_DMG(20%)", &Datas::mgcDMG, true, 0.2f},
      {"SPD(-30%)", &Datas::spd, true, -0.3f},
      {"MP(3)", &Datas::mp, false, 3},
      {"HPMAX(50%)", &Datas::hpMax, true, 0.5f},
      {"MPMAX(2.5)", &Datas::mpMax, false, 2.5f},
      {"HP(10)", &Datas::hp, false, 10},
      {"HP(10%)", &Datas::hp, true, 0.1f},
      {"HP(-40)", nullptr, false, 0, 0, -40},
      {"HP(-5%)", nullptr, false, 0, -0.05f, 0},
      {"HP(CMGC[50%])", &Datas::hp, false, 40},  // half the creator's MGC of 80
      {"HP(CMGC[50])", nullptr, false, 0, 0, 0, "错误的BUFF数据"},
      {"HP(XMGC[50%])"},
      {"HP(-[A])"},  // a template placeholder left unreplaced
      {"BEDMG(20%)"},
      {"VTGO"},
  };
  // Numbers are read the same whatever the player's locale.
  testing_support::ScopedCommaLocale comma;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    eng::LogCapture log;
    BattleBuff b;
    b.id = 77;
    b.creatorData.mgc = 80;
    b.datas = {c.entry};
    const Totals t = Apply(b);
    for (float Datas::*f : {&Datas::atk, &Datas::atkDMG, &Datas::mgc, &Datas::mgcDMG, &Datas::spd, &Datas::hp,
                            &Datas::mp, &Datas::hpMax, &Datas::mpMax}) {
      const bool hit = f == c.field;
      EXPECT_FLOAT_EQ(t.plus.*f, hit && !c.percent ? c.value : 0.0f);
      EXPECT_FLOAT_EQ(t.pct.*f, hit && c.percent ? c.value : 0.0f);
    }
    EXPECT_FLOAT_EQ(t.dmgPct, c.dmgPct);
    EXPECT_FLOAT_EQ(t.dmgData, c.dmgData);
    if (c.logged)
      EXPECT_GE(log.Count(c.logged), 1);
    else
      EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  }
}

TEST_F(BattleBuffTest, DamageOverTimeIsReplacedNotAddedAndPctScalesEveryAmount) {
  BattleBuff b;
  b.datas = {"HP(-40)", "HP(-20)", "HP(-5%)", "HP(-1%)", "ATK(10)"};
  b.pct = 2;
  const Totals t = Apply(b);
  EXPECT_FLOAT_EQ(t.dmgData, -40);  // the last -20, times pct 2
  EXPECT_FLOAT_EQ(t.dmgPct, -0.02f);
  EXPECT_FLOAT_EQ(t.plus.atk, 20);
}

// overCount counts the stacks beyond the first: each stack adds the seven stats once, while the
// damage bonuses and the damage over time count once whatever the stacks.
TEST_F(BattleBuffTest, StacksCountOncePerStack) {
  for (auto [over, spd] : {std::pair{0, 10.0f}, {1, 20.0f}, {2, 30.0f}}) {
    SCOPED_TRACE(over);
    BattleBuff b;
    b.datas = {"SPD(10)", "ATK(5%)", "ATK_DMG(10)", "HP(-40)"};
    b.overCount = over;
    const Totals t = Apply(b);
    EXPECT_FLOAT_EQ(t.plus.spd, spd);
    EXPECT_FLOAT_EQ(t.pct.atk, 0.05f * static_cast<float>(over + 1));
    EXPECT_FLOAT_EQ(t.plus.atkDMG, 10);
    EXPECT_FLOAT_EQ(t.dmgData, -40);
  }
  BattleBuff negative;
  negative.datas = {"SPD(10)"};
  negative.overCount = -3;
  EXPECT_FLOAT_EQ(Apply(negative).plus.spd, 10);
  EXPECT_EQ(negative.overCount, 0);
}

TEST_F(BattleBuffTest, BuiltFromItsRow) {
  CharacterEntity* maker = MakeMonster();
  maker->entityData->battleDatas.mgc = 12;
  BattleBuff b(13, maker, maker->entityData->battleDatas);
  EXPECT_EQ(b.creatorUID, maker->uid());
  EXPECT_EQ(b.creator(), maker);
  EXPECT_FLOAT_EQ(b.creatorData.mgc, 12);
  EXPECT_EQ(b.name, "b13");
  EXPECT_EQ(b.icon, "Image/Icon/Buffs/I");
  EXPECT_EQ(b.datas, std::vector<std::string>{"ATK(5)"});
  EXPECT_FLOAT_EQ(b.duration, 10);
  EXPECT_FLOAT_EQ(b.maxDuration, 10);
  EXPECT_EQ(b.pos, "WP");
  EXPECT_EQ(b.eft, "EFT_WP");
  EXPECT_FLOAT_EQ(b.pct, 1);
  EXPECT_EQ(b.buffSubType, 2);  // the row's buffType column; the kind fields cross over
  EXPECT_EQ(b.buffType, BuffType::增益);
  BattleBuff debuff(9, nullptr, Datas());
  EXPECT_EQ(debuff.creatorUID, -1);
  EXPECT_EQ(debuff.creator(), nullptr);
  EXPECT_EQ(debuff.type, 1);
  EXPECT_EQ(debuff.buffType, BuffType::减益);
  EXPECT_TRUE(debuff.isVTGO());

  // Once the creator leaves the registry the buff no longer knows it.
  BattleManager::entityList.clear();
  EXPECT_EQ(b.creator(), nullptr);
}

TEST_F(BattleBuffTest, UpDurationScalesPlayerMadeBuffsOnly) {
  CharacterEntity* player = MakePlayer();
  CharacterEntity* monster = MakeMonster({3, 0, 0});
  TreasuresManager::treasuresAttr().SetAttr(18, 0.5f);
  TreasuresManager::treasuresAttr().SetAttr(15, 0.3f);
  UserSaveData::body->gameBalance(3);  // abnormal 1.2
  struct Case {
    int id;
    CharacterEntity* creator;
    float expected;
  };
  const Case cases[] = {
      {4, player, 7.2f},                                      // a 4 s debuff: × 1.5 × 1.2
      {4, monster, 4},   {4, nullptr, 4}, {1, player, 5.2f},  // a 4 s buff: × 1.3
      {5, player, -999},                                      // permanent stays permanent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    BattleBuff b(c.id, c.creator, Datas());
    b.UpDuration();
    EXPECT_NEAR(b.duration, c.expected, 1e-4f);
    EXPECT_FLOAT_EQ(b.maxDuration, b.duration);
    EXPECT_FALSE(b.isNewBuff());
    if (c.expected > 0) {
      b.duration -= 0.2f;
      EXPECT_TRUE(b.isNewBuff());
    }
  }
  TreasuresManager::treasuresAttr().SetAttr(18, 0);
  TreasuresManager::treasuresAttr().SetAttr(15, 0);
}

TEST_F(BattleBuffTest, AMissingRowIsLoggedAndAddsNoBuff) {
  CharacterEntity* m = MakeMonster();
  eng::LogCapture log;
  EXPECT_EQ(m->AddBuff(999, true, nullptr), nullptr);
  EXPECT_TRUE(log.HasError("Buffs: no row for buff 999"));
  EXPECT_EQ(m->GetBuffList().size(), 0u);

  // A value that is no number is logged and changes no stat.
  const float atk = m->atk();
  log.Clear();
  ASSERT_NE(m->AddBuff(10, true, nullptr), nullptr);
  EXPECT_TRUE(log.HasError("错误的BUFF数据"));
  EXPECT_FLOAT_EQ(m->atk(), atk);
}

}  // namespace
}  // namespace buff_test
