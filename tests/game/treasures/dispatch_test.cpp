// Trigger dispatch and cooldowns in the test stage: which triggers run, the ready test, the
// chance roll, the cooldown clock and its endless-mode freeze, cooldown reduction, the
// wounded-target shuriken bonus, the shuriken passives and the nesting guard.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/skills/skill_base.hpp"
#include "tests/game/treasures/worn_hit_actions.hpp"
#include "tests/game/treasures/worn_treasures.hpp"

namespace treasures_test {
namespace {

using Trigger = TreasuresData::TriggerType;
using DispatchTest = WornTreasuresWorld;

// RunTrigger filters twice: values that are not real triggers are dropped before they are
// reported, and a real trigger then runs only the worn actions that belong to it. The np count
// shows whether 2004 acted, and the log shows which triggers were reported.
TEST_F(DispatchTest, OnlyRealTriggersRun) {
  WearHitActions({2004});
  // Starting from 0 makes a single run of 2004 visible as a gain.
  PlayerData::body->np = 0;
  const TriggerLog log;
  // The casts produce enum values on purpose that must be ignored, below, between and beyond the
  // accepted ones.
  for (int t : {0, 2, -1, 13}) TreasuresManager::RunTrigger(static_cast<Trigger>(t), nullptr, {slime()});
  EXPECT_TRUE(log.seen.empty());
  EXPECT_EQ(PlayerData::body->np, 0);
  TreasuresManager::RunTrigger(Trigger::MeleeDMG, nullptr, {slime()});
  EXPECT_EQ(PlayerData::body->np, 0);  // 2004 is a shuriken passive
  TreasuresManager::RunTrigger(Trigger::Shuriken, nullptr, {slime()});
  EXPECT_GT(PlayerData::body->np, 0);
  // The melee trigger is reported although no worn action answered it, and the four invalid values
  // are absent.
  EXPECT_EQ(log.seen, (std::vector<Trigger>{Trigger::MeleeDMG, Trigger::Shuriken}));
}

TEST_F(DispatchTest, ReadyMeansNoCooldownLeftAndChancesIncludeTheirEnds) {
  WearHitActions({5001});
  std::shared_ptr<HitActionData> h;
  ASSERT_TRUE(TreasuresManager::GetHitActData(5001, h));
  // A tiny remainder still blocks the action, so the ready test has no tolerance.
  h->cd = 0.0001f;
  // Starts out non-null so the check below proves that a failed lookup clears the output instead
  // of leaving the old entry in it.
  std::shared_ptr<HitActionData> again = h;
  EXPECT_FALSE(TreasuresManager::GetHitActData(5001, again));
  EXPECT_EQ(again, nullptr);
  // 5002 is not worn, which fails the same way as an entry still cooling down.
  EXPECT_FALSE(TreasuresManager::GetHitActData(5002, again));

  // Starting the cooldown overwrites the small remainder and sets maxCD along with cd.
  TreasuresManager::TriggerAct(*h);  // 3 s, no attributes
  EXPECT_FLOAT_EQ(h->cd, 3);
  EXPECT_FLOAT_EQ(h->maxCD, 3);

  // The seed makes the draws repeatable. A chance of 1 must pass on each of the thousand draws and
  // a chance of 0 on none.
  eng::Random::Seed(4);
  int passed1 = 0, passed0 = 0;
  for (int i = 0; i < 1000; ++i) {
    passed1 += TreasuresManager::Chance(1) ? 1 : 0;
    passed0 += TreasuresManager::Chance(0) ? 1 : 0;
  }
  EXPECT_EQ(passed1, 1000);
  EXPECT_EQ(passed0, 0);
}

TEST_F(DispatchTest, CooldownsRunDownExceptBetweenEndlessWaves) {
  WearHitActions({5001, 5002});
  const auto& list = TreasuresManager::hitActList();
  list[0]->cd = 1;
  list[1]->cd = 0;
  RunTimeSaveData& run = *RunTimeSaveData::body;
  struct Case {
    RunTimeSaveData::GameMode mode;
    float countDown;
    bool runs;
  };
  // Only endless mode with a countdown of -1 freezes the clock. The first entry therefore goes 1,
  // 1, 0.75, 0.5 over the three passes, which is why the value before each step is read again.
  for (const Case c :
       {Case{RunTimeSaveData::GameMode::endlees, -1, false}, Case{RunTimeSaveData::GameMode::endlees, 5, true},
        Case{RunTimeSaveData::GameMode::normal, -1, true}}) {
    run.gameMode = c.mode;
    run.countDown = c.countDown;
    const float before = list[0]->cd;
    TreasuresManager::UpTime(0.25f);
    EXPECT_FLOAT_EQ(list[0]->cd, c.runs ? before - 0.25f : before);
    EXPECT_EQ(list[1]->cd, 0);  // a ready one stays put
  }
  run.gameMode = RunTimeSaveData::GameMode::normal;
  // 0.1 - 0.25 leaves -0.15. Entries already at 0 are skipped, so a cooldown overshoots by at most
  // one step.
  list[0]->cd = 0.1f;
  TreasuresManager::UpTime(0.25f);
  EXPECT_LT(list[0]->cd, 0);  // no clamp
}

TEST_F(DispatchTest, CooldownReductionBySkillIndexAndKind) {
  // 5001 weapon kind, 5003 ninjutsu kind, 5011 both kinds, 5040 not reducible.
  struct Case {
    int index;
    float p;
    float left[4];
    float weaponSkill;  // skill slot 0's nowCD, from 10
  };
  // Find gives a pointer to the stored skill, so both the pointer and what it holds are checked
  // before use.
  auto* weapon = PlayerData::skillDic().Find(0);
  ASSERT_TRUE(weapon && *weapon);
  const float weaponCd = (*weapon)->cd();
  // From 8, a share of 0.5 takes off 4 where the index matches the kind. 5011 loses only 2 at
  // index 0 or 1, but the full 4 at index 3. 5040 stays at 8 throughout. A share of 2 would take
  // off 16 and stops at 0.
  const Case cases[] = {{0, 0.5f, {4, 8, 6, 8}, 10 - weaponCd * 0.5f},
                        {1, 0.5f, {8, 4, 6, 8}, 10},
                        {3, 0.5f, {4, 4, 4, 8}, 10},
                        {3, 2, {0, 0, 0, 8}, 10}};
  for (const Case& c : cases) {
    WearHitActions({5001, 5003, 5011, 5040});
    // Both fields are reset for each case, so reductions from the previous case cannot add up.
    for (const auto& h : TreasuresManager::hitActList()) h->cd = h->maxCD = 8;
    (*weapon)->nowCD = 10;
    TreasuresManager::DownSkillCD(c.index, c.p);
    for (int i = 0; i < 4; ++i)
      EXPECT_FLOAT_EQ(TreasuresManager::hitActList()[static_cast<std::size_t>(i)]->cd, c.left[i])
          << "index " << c.index << " entry " << i;
    // Only index 0 touches this skill, by half of its own cd. The result is held at 0 in case that
    // half is more than 10.
    EXPECT_FLOAT_EQ((*weapon)->nowCD, std::max(0.0f, c.weaponSkill)) << "index " << c.index;
  }
}

TEST_F(DispatchTest, WoundedTargetsTakeTheHuntersBonusOnShurikenHits) {
  Wear(Carrying(2003, 0, {{2003, 0}}));
  TreasuresManager::UpExSkill();
  // Cleared after the rebuild so that attribute sums from the worn treasure cannot change the
  // damage compared below.
  TreasuresManager::treasuresAttr() = TreasuresAttr{};
  CharacterEntity* target = slime();
  target->entityData->battleDatas.hpMax = 100;
  target->entityData->battleDatas.hp = 100;
  EXPECT_FLOAT_EQ(TreasuresManager::GetHitDMG(10, DamageType::Shuriken, target, -1), 10);  // full health
  target->entityData->battleDatas.hp = 25;
  const float unit = player()->atk() * PlayerData::body->bulletData->pct() * 0.05f;  // A+ at rank 0
  ASSERT_GT(unit, 0);
  // With three quarters of the health gone the bonus is seven units on top of the 10.
  EXPECT_NEAR(TreasuresManager::GetHitDMG(10, DamageType::Shuriken, target, -1), 10 + unit * 7, 1e-4f);
  // The last argument names the hit action behind the damage, and a hit caused by 2003 itself gets
  // no bonus.
  EXPECT_FLOAT_EQ(TreasuresManager::GetHitDMG(10, DamageType::Shuriken, target, 2003), 10);  // a 5002 kunai
  EXPECT_FLOAT_EQ(TreasuresManager::GetHitDMG(10, DamageType::Melee, target, -1), 10);
  TreasuresManager::treasureDic().Clear();  // carried by fusion only: no bonus
  Carry(Carrying(2003, 0, {{2003, 0}}));
  // The merged list has to be rebuilt after the change, or the worn entry from before would still
  // be in it.
  TreasuresManager::UpExSkill();
  EXPECT_FLOAT_EQ(TreasuresManager::GetHitDMG(10, DamageType::Shuriken, target, -1), 10);
}

TEST_F(DispatchTest, TheShurikenPassivesActOnEveryHit) {
  WearHitActions({2004, 2005});
  TreasuresManager::treasuresAttr().SetAttr(25, 3);  // 2005's chance 0.3 × (1 + 3): always
  PlayerData::body->np = 0;
  float np = 0;
  for (int hit = 0; hit < 3; ++hit) {
    // Removing the buffs before each hit means the poison found afterwards must come from that
    // hit.
    slime()->GetBuffList().clear();
    TreasuresManager::RunTrigger(Trigger::Shuriken, nullptr, {slime()});
    EXPECT_GT(PlayerData::body->np, np) << "hit " << hit;
    // Kept so that the next hit has to raise np again, not just leave it above zero.
    np = PlayerData::body->np;
    const auto poison = slime()->GetBuff(102005);
    ASSERT_NE(poison, nullptr) << "hit " << hit;
    ASSERT_FALSE(poison->datas.empty());
    EXPECT_EQ(poison->datas[0], "HP(-3)");
    EXPECT_FLOAT_EQ(poison->maxDuration, poison->duration);
  }
  for (const auto& h : TreasuresManager::hitActList()) EXPECT_EQ(h->cd, 0);  // no cooldown started
}

TEST_F(DispatchTest, DispatchNestedTooDeepRunsNothing) {
  WearHitActions({2004});
  PlayerData::body->np = 0;
  // High enough that the gains of the nested runs are not cut off, since the final sum is compared
  // exactly.
  PlayerData::body->npMax = 100000;
  int seen = 0;
  TreasuresManager::onTrigger = [&seen](Trigger) {
    // The hook starts the next dispatch from inside the current one. The limit of 40 lies above
    // kMaxDepth, so the guard is what should end the nesting, while the test still finishes if it
    // does not.
    if (++seen < 40) TreasuresManager::RunTrigger(Trigger::Shuriken, nullptr, {});
  };
  eng::LogCapture log;
  TreasuresManager::RunTrigger(Trigger::Shuriken, nullptr, {});
  // The hook is static and refers to the local counter, so it must be removed before the test
  // returns.
  TreasuresManager::onTrigger = nullptr;
  EXPECT_EQ(seen, TreasuresManager::kMaxDepth);
  EXPECT_TRUE(log.HasError("nested over 32 deep"));
  std::shared_ptr<HitActionData> h;
  ASSERT_TRUE(TreasuresManager::GetHitActData(2004, h));
  // Each of the 32 accepted levels pays out once, and the refused one adds nothing.
  EXPECT_NEAR(PlayerData::body->np, h->paraA() * TreasuresManager::kMaxDepth, 1e-3f);
}

}  // namespace
}  // namespace treasures_test
