// The monster AI in the test stage: skill conditions and cooldowns, the attack distance, warps,
// patrols and the wake distance; then monsters with their own content noticing, chasing, shooting
// and striking the player.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/skill_base.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace combat_test {
namespace {

using Texts = std::optional<std::vector<std::string>>;
using Floats = std::optional<std::vector<float>>;

// Damage halves go to the even neighbour, as the damage pipeline rounds.
float RoundHalfEven(float x) {
  // std::round takes halves away from zero, so halves are rounded at half size and doubled: 2.5
  // gives 2 * round(1.25) = 2 and 3.5 gives 2 * round(1.75) = 4.
  if (std::fabs(x - std::trunc(x)) == 0.5f) return 2.0f * std::round(x * 0.5f);
  return std::round(x);
}

// Stages a player and a monster and lets a test drive the monster's AIController in one of two
// ways: by calling its methods directly, where no frame passes and timers keep their exact values,
// or by playing on with Frames and Seconds, where the results need margins. The helpers build
// skill rows in code, so a test does not depend on the skills the monster comes with.
class AiWorld : public TestStageWorld {
 protected:
  void SetUp() override {
    // Set before the base set-up runs, so that the base already sees it.
    stillMonsters = false;
    TestStageWorld::SetUp();
  }

  /// The player at `playerX` and one monster at `x` on the floor, settled; the monster faces
  /// left when `facingLeft`.
  CharacterEntity* Stage(const std::string& monster, float x, bool facingLeft, float playerX = 0, float y = kFloorY) {
    // Both start 0.05 above the ground and drop onto it. The order here fixes the indexes: the
    // player is Char(0) and the monster Char(1).
    Start({Player({playerX, kFloorY + 0.05f}), At(monster, {x, y + 0.05f})});
    CharacterEntity* m = Char(1);
    // Null tells the test that the monster did not spawn, so callers assert the result before
    // using it.
    if (!m) return nullptr;
    if (facingLeft) m->Rotation(90, true);
    // Settled on the ground before it starts to think.
    std::unique_ptr<AIController> ai = std::move(m->aiCtrl);
    Seconds(0.2f);
    // The controller was out of the monster for those 0.2 seconds, so its timers and its choice of
    // target start from here. Tests that count seconds of thinking rely on that.
    m->aiCtrl = std::move(ai);
    return m;
  }
  CharacterEntity* PlayerChar() const { return Char(0); }

  /// A monster skill row of our own: aimed at the nearest enemy within 50 units.
  static std::shared_ptr<CFGName::MonsterSkills> Row(int id, Texts conditions = std::nullopt, Floats condPar = {}) {
    // Without conditions the optional stays empty, which is not the same as an empty list: a skill
    // without a list may be cast, one with an empty list may not.
    auto row = std::make_shared<CFGName::MonsterSkills>();
    row->id = id;
    row->pct = 1;
    row->fileName = "MSkill_SlimeSpit";
    row->ai = "MIN_ENEMY_POS";
    row->aiPars = std::vector<float>{50};
    row->conditions = std::move(conditions);
    row->condPar = std::move(condPar);
    return row;
  }
  /// Gives `m` exactly these skills, all ready.
  static void Skills(CharacterEntity* m, const std::vector<std::shared_ptr<CFGName::MonsterSkills>>& rows) {
    // initSkill has to run after the list is filled, since it prepares the controller for the
    // skills it finds there. A test that wants a skill to be cooling writes skillCDDic after this
    // call.
    m->entityData->skillList.clear();
    for (const auto& r : rows) m->entityData->skillList.Add(std::make_shared<SkillBase>(r));
    m->aiCtrl->initSkill();
  }
  static void SetHpPct(CharacterEntity* c, float pct) {
    // Writes the stored value directly, so this does not count as a hit and the monster does not
    // turn on anyone. A pct of 0.4 leaves 40 percent of hpMax.
    c->entityData->battleDatas.hp = c->entityData->battleDatas.hpMax * pct;
  }
  static eng::SceneObject* ActiveClone(const std::string& name) {
    eng::SceneObject* o = eng::Scene::FindByName(name + "(Clone)");
    // Null stands both for no clone and for an inactive one, such as an effect that has gone back
    // to its pool.
    return o && o->IsActiveInTree() ? o : nullptr;
  }
};

// ---------------------------------------------------------------------------------------------
// Skill conditions

TEST_F(AiWorld, SkillConditionsAreOredEachWithItsOwnThreshold) {
  CharacterEntity* slime = Stage("Enemy_Slime", 5, true);
  ASSERT_TRUE(slime && slime->aiCtrl);
  CharacterEntity* player = PlayerChar();
  struct Case {
    const char* what;
    Texts conditions;
    Floats condPar;
    float hpPct;
    float mp;
    eng::Vec3 playerOffset;  // from the slime
    bool isTrigger;
    bool useLock;
    bool allowed;
  };
  const Texts hpOrFar = std::vector<std::string>{"HP_LOW", "MIN_DIS"};
  const Floats hpOrFarPar = std::vector<float>{0.5f, 6};
  // Each threshold belongs to the condition at the same index: 0.5 to HP_LOW and 6 to MIN_DIS.
  // "hurt and near" passes on health alone, as 0.4 is below 0.5 while a distance of 3 is short of
  // 6; "healthy and near" fails both. MP_OVER includes its limit, so 10 passes and 9 does not.
  // With isTrigger false the conditions are not asked, which lets even an unknown one through.
  const Case cases[] = {
      {"hurt and near", hpOrFar, hpOrFarPar, 0.4f, 0, {-3, 0, 0}, true, false, true},
      {"hurt and far", hpOrFar, hpOrFarPar, 0.4f, 0, {-10, 0, 0}, true, false, true},
      {"healthy and far", hpOrFar, hpOrFarPar, 1, 0, {-10, 0, 0}, true, false, true},
      {"healthy and near", hpOrFar, hpOrFarPar, 1, 0, {-3, 0, 0}, true, false, false},
      {"x within", std::vector<std::string>{"X_DIS_MIN"}, std::vector<float>{4}, 1, 0, {-3, 0, 0}, true, false, true},
      {"x beyond", std::vector<std::string>{"X_DIS_MIN"}, std::vector<float>{4}, 1, 0, {-5, 0, 0}, true, false, false},
      {"y within",
       std::vector<std::string>{"Y_DIS_MIN"},
       std::vector<float>{1},
       1,
       0,
       {-3, 0.5f, 0},
       true,
       false,
       true},
      {"y beyond", std::vector<std::string>{"Y_DIS_MIN"}, std::vector<float>{1}, 1, 0, {-3, 2, 0}, true, false, false},
      {"mp enough", std::vector<std::string>{"MP_OVER"}, std::vector<float>{10}, 1, 10, {-3, 0, 0}, true, false, true},
      {"mp short", std::vector<std::string>{"MP_OVER"}, std::vector<float>{10}, 1, 9, {-3, 0, 0}, true, false, false},
      {"unknown", std::vector<std::string>{"FOO"}, std::vector<float>{1}, 1, 0, {-3, 0, 0}, true, false, false},
      {"empty list", std::vector<std::string>{}, std::vector<float>{}, 1, 0, {-3, 0, 0}, true, false, false},
      {"no list", std::nullopt, std::nullopt, 1, 0, {-3, 0, 0}, true, false, true},
      {"not a trigger", std::vector<std::string>{"FOO"}, std::vector<float>{1}, 1, 0, {-3, 0, 0}, false, false, true},
      {"locked", std::vector<std::string>{""}, std::vector<float>{0}, 1, 0, {-40, 0, 0}, true, true, true},
  };
  // Read once for all cases: no frame runs in the loop, so the slime does not move and the player
  // stays where it is put, even in the air.
  const eng::Vec3 at = Pos(slime);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto row = Row(901, c.conditions, c.condPar);
    if (c.useLock) {
      row->useLock = true;
      row->ai = "SELF";
    }
    SetHpPct(slime, c.hpPct);
    slime->entityData->battleDatas.mp = c.mp;
    player->transform().SetPosition(at + c.playerOffset);
    // The SkillBase is a temporary that is gone after this statement, so the returned targets must
    // not live inside it.
    const ActionTargets* targets = slime->aiCtrl->isCanCastSkill(SkillBase(row), c.isTrigger);
    ASSERT_EQ(targets != nullptr, c.allowed);
    if (targets) {
      ASSERT_EQ(targets->size(), 1u);
      // This holds for the locked case too: its row aims at SELF, yet the player is expected and
      // not the slime.
      EXPECT_EQ((*targets)[0].Get(), player->sceneObject());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Cooldowns and choice

TEST_F(AiWorld, DifficultySpeedsTheAttackFromThreeAndTheSkillsFromFour) {
  struct Case {
    int balance;
    float seconds;
    float skillLeft;
    float attackLeft;
  };
  // From 6 and 4 seconds, one second at difficulty 3 takes 1 off the skill and 2 off the attack.
  // At 4 both run at double speed, leaving 4 and 2, and after three seconds both are used up.
  for (const Case c : {Case{0, 1, 5, 3}, Case{3, 1, 5, 2}, Case{4, 1, 4, 2}, Case{4, 3, 0, 0}}) {
    SCOPED_TRACE("difficulty " + std::to_string(c.balance) + ", " + std::to_string(c.seconds) + " s");
    Restart();
    // The player stays behind a slime that does not patrol, out of its sight.
    CharacterEntity* slime = Stage("Enemy_Slime", 2, false, -6);
    ASSERT_TRUE(slime && slime->aiCtrl);
    // Without a patrol the slime keeps its back to the player, so it starts no attack or cast that
    // would set the timers anew.
    slime->patroMax = 0;
    ASSERT_TRUE(UserSaveData::body);
    UserSaveData::body->gameBalance(c.balance);
    AIController& ai = *slime->aiCtrl;
    ai.skillCDDic[101] = 6;
    ai.attackCD = 4;
    Seconds(c.seconds);
    // A timer may end a little below zero, which means the same as zero here.
    EXPECT_NEAR(std::max(ai.skillCDDic[101], 0.0f), c.skillLeft, 0.05f);
    EXPECT_NEAR(std::max(ai.attackCD, 0.0f), c.attackLeft, 0.05f);
  }
}

TEST_F(AiWorld, ACastStartsTheCooldownAndACooldownOfZeroBlocksForATenthOfASecond) {
  for (const float cd : {0.0f, 6.0f}) {
    SCOPED_TRACE("cd " + std::to_string(cd));
    Restart();
    CharacterEntity* slime = Stage("Enemy_Slime", 3, true);
    ASSERT_TRUE(slime && slime->aiCtrl);
    auto row = Row(901);
    row->cd = cd;
    Skills(slime, {row});
    AIController& ai = *slime->aiCtrl;
    // The target is given by hand, so a single Run can cast without the slime having to notice the
    // player first. No frame follows, so the timers below can be compared with their full values.
    ai.target = PlayerChar();
    ai.Run();
    EXPECT_EQ(slime->castSkillID, 901);
    EXPECT_TRUE(slime->isCast);
    EXPECT_FLOAT_EQ(ai.skillCDDic[901], cd > 0 ? cd : 0.1f);
    EXPECT_FLOAT_EQ(ai.hatredTime, 4);
    EXPECT_FLOAT_EQ(ai.attackCD, 0.2f);
  }
}

// With every skill cooling, a monster that may neither attack nor move while cooling stands;
// a ready skill it cannot pay for still lets it go on to chase.
TEST_F(AiWorld, AllSkillsCoolingStandsStillButAnUnpaidReadySkillMoves) {
  for (const bool oneReady : {false, true}) {
    SCOPED_TRACE(oneReady ? "one ready without MP" : "both cooling");
    Restart();
    CharacterEntity* slime = Stage("Enemy_Slime", 4, true);
    ASSERT_TRUE(slime && slime->aiCtrl);
    slime->isCanAttack = false;
    slime->isCanColdMove = false;
    auto a = Row(901), b = Row(902);
    a->mpCost = 50;
    Skills(slime, {a, b});
    AIController& ai = *slime->aiCtrl;
    // The 5 seconds outlast the one second played, so a cooling skill does not become ready during
    // the test.
    ai.skillCDDic[901] = oneReady ? 0.0f : 5.0f;
    ai.skillCDDic[902] = 5;
    ai.target = PlayerChar();
    // Skill 901 costs 50, so it stays unpaid when ready and castSkillID stays 0 in both cases.
    slime->entityData->battleDatas.mp = 0;
    const float x = Pos(slime).x;
    Seconds(1);
    if (oneReady)
      EXPECT_LT(Pos(slime).x, x - 0.2f);
    else
      EXPECT_FLOAT_EQ(Pos(slime).x, x);
    EXPECT_EQ(slime->castSkillID, 0);
  }
}

TEST_F(AiWorld, TheAttackDistanceCountsAQuarterOfTheHeight) {
  // 10 across and 6 up: sqrt(100 + 1.5 * 1.5) for the range test.
  const float d = std::sqrt(100 + 2.25f);
  // The two ranges lie just either side of 10.11. The plain distance, sqrt(100 + 36) = 11.66,
  // would be out of reach for both, and the distance across alone, 10, within reach of both, so
  // only the quartered height gives one attack and one miss.
  for (const float range : {d + 0.01f, d - 0.01f}) {
    SCOPED_TRACE("range " + std::to_string(range));
    Restart();
    CharacterEntity* slime = Stage("Enemy_Slime", -6, false);
    ASSERT_TRUE(slime && slime->aiCtrl);
    slime->atkRange = range;
    slime->alertRange = 20;
    CharacterEntity* player = PlayerChar();
    // The player hangs 6 up in the air. Attack is called before a frame can let it fall.
    player->transform().SetPosition(Pos(slime) + eng::Vec3{10, 6, 0});
    AIController& ai = *slime->aiCtrl;
    ai.target = player;
    // Both timers are cleared so that the distance alone decides.
    ai.attackCheckCD = 0;
    ai.attackCD = 0;
    EXPECT_FALSE(ai.Attack()) << "after an attack with a cooldown the monster moves on";
    // Attack returns false either way, so the timers have to show whether a swing was made.
    const bool attacked = range > d;
    EXPECT_FLOAT_EQ(ai.attackCD, attacked ? 1.5f : 0.0f);  // Slime's EnemyData attackCD
    EXPECT_FLOAT_EQ(ai.patroCd, attacked ? 2.0f : 0.0f);
  }
}

// ---------------------------------------------------------------------------------------------
// Warp, patrol, waking

TEST_F(AiWorld, AWarperWarpsDownAfterThreeQuietSecondsAndLandsOnThePlayerOnceItStands) {
  CharacterEntity* slime = Stage("Enemy_Slime", -6, false, -1);
  ASSERT_TRUE(slime && slime->aiCtrl);
  slime->isCanWarp = true;
  // Without attacks or skills nothing interrupts the quiet time that leads to a warp.
  slime->isCanAttack = false;
  slime->entityData->skillList.clear();
  AIController& ai = *slime->aiCtrl;
  Seconds(2.8f);
  EXPECT_FALSE(ai.isWarpIng);
  // Waits frame by frame because the start need not fall on an exact frame. The limit ends the
  // loop if no warp comes, and the assertion after it then fails.
  for (int i = 0; i < 30 && !ai.isWarpIng; ++i) Frames(1);
  ASSERT_TRUE(ai.isWarpIng);
  eng::SceneObject* down = ActiveClone("SEF_WarpDown_D");
  ASSERT_NE(down, nullptr);
  EXPECT_NEAR(down->transform.position().x, Pos(slime).x, 0.1f);

  // The player jumps: the warp waits past its 0.3 s until it stands again.
  CharacterEntity* player = PlayerChar();
  player->transform().SetPosition({-1, 0, 0});
  Seconds(0.35f);
  // More than 0.3 seconds have passed, so what still holds the warp back is that the player is in
  // the air.
  EXPECT_TRUE(ai.isWarpIng);
  for (int i = 0; i < 180 && ai.isWarpIng; ++i) Frames(1);
  ASSERT_FALSE(ai.isWarpIng);
  EXPECT_TRUE(player->rigidbodyCtrl->isStand());
  EXPECT_NEAR(Pos(slime).x, Pos(player).x, 0.05f);
  eng::SceneObject* up = ActiveClone("SEF_Warp_D");
  ASSERT_NE(up, nullptr);
  EXPECT_NEAR(up->transform.position().x, Pos(player).x, 0.05f);
  // Landing starts the quiet time over, so the next warp has to wait again.
  EXPECT_FLOAT_EQ(ai.noAttackTime, 0);
}

TEST_F(AiWorld, APatrolGoesToOneSideFirstThenTurnsToTheOther) {
  // On the ledge, far from the player: legs of 1 to the right and 1 to the left of x = 13.
  CharacterEntity* slime = Stage("Enemy_Slime", 13, false, -6, kLedgeY);
  ASSERT_TRUE(slime && slime->aiCtrl);
  slime->patroMax = 1;
  slime->patroMin = -1;
  const float start = Pos(slime).x;
  float maxX = start, minX = start;
  bool turnedBack = false;
  for (int i = 0; i < 60 * 9; ++i) {
    Frames(1);
    const float x = Pos(slime).x;
    // Half a unit behind the furthest point counts as turned, so small steps back do not. Starting
    // at 13 and reaching 14, the turn is noticed below 13.5.
    if (!turnedBack && x < maxX - 0.5f) {
      turnedBack = true;
      EXPECT_LT(slime->transform().localScale.x, 0) << "walks the other way facing it";
    }
    // maxX is frozen at the turn, which also checks the order of the sides. A slime that went left
    // first would set the flag near 12.5 with maxX still about 13, outside the margin around 14.
    if (!turnedBack) maxX = std::max(maxX, x);
    minX = std::min(minX, x);
  }
  EXPECT_TRUE(turnedBack);
  EXPECT_NEAR(maxX, start + 1, 0.55f);
  EXPECT_NEAR(minX, start - 1, 0.55f);
  // The player on the floor below must stay unnoticed, or the walk would be a chase and not a
  // patrol.
  EXPECT_EQ(slime->aiCtrl->target.Get(), nullptr);
}

TEST_F(AiWorld, BeyondThirtyFiveUnitsOnlyWarpersAndTheEndlessModeKeepThinking) {
  struct Case {
    float x;  // the player stands at 0
    bool endless;
    bool warper;
    bool thinks;
  };
  for (const Case c : {Case{36, false, false, false}, Case{34, false, false, true}, Case{36, true, false, true},
                       Case{36, false, true, true}}) {
    SCOPED_TRACE(std::to_string(c.x) + (c.endless ? " endless" : "") + (c.warper ? " warper" : ""));
    Restart();
    CharacterEntity* slime = Stage("Enemy_Slime", c.x, false);
    ASSERT_TRUE(slime && slime->aiCtrl);
    slime->patroMax = 0;
    slime->isCanWarp = c.warper;
    LevelSaveData::body->isEndless = c.endless;
    // Serves as a probe: the cooldown runs down only while the controller is thinking, so any
    // value below 5 shows that it was.
    slime->aiCtrl->skillCDDic[101] = 5;
    Seconds(0.5f);
    EXPECT_EQ(slime->aiCtrl->skillCDDic[101] < 5, c.thinks);
    // The level save is static and not part of the slime, so the flag is taken back here. The
    // check above is an EXPECT, which lets this line run even when it fails.
    LevelSaveData::body->isEndless = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Casting and bad input

TEST_F(AiWorld, ACachedTargetIsMarkedAndAMarkerDestroyedMeanwhileFallsBackToThePlayer) {
  CharacterEntity* slime = Stage("Enemy_Slime", 3, true);
  ASSERT_TRUE(slime && slime->aiCtrl);
  auto row = Row(902);
  row->useCache = true;
  row->fileName = "MSkill_BatDive";
  Skills(slime, {row});
  AIController& ai = *slime->aiCtrl;
  ai.target = PlayerChar();
  ai.Run();
  eng::SceneObject* marker = ai.skilCachePos.Get();
  // The marker is an object of its own, placed where the player stood at the cast.
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->name, "skilCachePos|" + slime->sceneObject()->name + "|0.02");
  EXPECT_EQ(marker->transform.position(), Pos(PlayerChar()));

  // Stands for a marker that goes away between the choice of target and the cast. CastSkill is
  // called directly, so no new marker is placed first, and the fallback is logged as an ordinary
  // message and not as an error.
  eng::DestroyNow(marker);
  ai.CastSkill(std::make_shared<SkillBase>(row));
  EXPECT_TRUE(log->HasOrdinary("the cached target of skill 902 is gone; aiming at the player"));
}

TEST_F(AiWorld, ATargetMarkerIsUsedAgainOnlyOnceItsTenSecondsAreOverAndGoesAfterDeath) {
  CharacterEntity* slime = Stage("Enemy_Slime", 3, true);
  ASSERT_TRUE(slime && slime->aiCtrl);
  auto row = Row(902);
  row->useCache = true;
  row->fileName = "MSkill_BatDive";
  row->cd = 100;  // casts only when the test makes the skill ready
  Skills(slime, {row});
  AIController& ai = *slime->aiCtrl;
  // Plays on for `seconds`, then lets the monster cast once more.
  const auto castAfter = [&](float seconds) {
    Seconds(seconds);
    ai.skillCDDic[902] = 0;
    // A cooldown above zero shows that the cast has happened, since a cast sets it to 100. The
    // target is given again before each frame, so losing sight of the player cannot hold the cast
    // up.
    for (int i = 0; i < 60 && ai.skillCDDic[902] <= 0; ++i) {
      ai.target = PlayerChar();
      Frames(1);
    }
    EXPECT_GT(ai.skillCDDic[902], 0) << "no cast";
    return ai.skilCachePos.Get();
  };
  eng::SceneObject* first = castAfter(0);
  ASSERT_NE(first, nullptr);
  eng::SceneObject* second = castAfter(5);
  const float secondAt = eng::Clock::time;
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first) << "the first marker still has about 5 seconds to live";
  // About 10.5 seconds after the first cast its marker is free again, while the second is only 5.5
  // seconds old. Using the first again starts its 10 seconds anew.
  EXPECT_EQ(castAfter(5.5f), first) << "the first marker's time is over";
  const float thirdAt = eng::Clock::time;

  // Given up, each lives out its 10 seconds from the cast that last used it.
  ai.ReleaseMarkers();
  // The markers are destroyed while the test still watches them. A Ref can be asked whether its
  // object is alive, which the raw pointers cannot.
  const eng::Ref<eng::SceneObject> a(first), b(second);
  // Seconds needs a positive span, so the times below must rise: about 14.8, 15.2, 20.3 and 20.7
  // seconds after the first cast.
  const auto until = [&](float t) { Seconds(t - eng::Clock::time); };
  until(secondAt + 9.8f);
  EXPECT_TRUE(b.IsAlive());
  until(secondAt + 10.2f);
  EXPECT_FALSE(b.IsAlive());
  until(thirdAt + 9.8f);
  EXPECT_TRUE(a.IsAlive());
  until(thirdAt + 10.2f);
  EXPECT_FALSE(a.IsAlive());
}

TEST_F(AiWorld, AShootersCastsReserveTheirBulletsAndAMonsterThatGoesGivesItsShareBack) {
  Start({Player({0, kFloorY + 0.05f}), At("Enemy_Slime", {3, kFloorY + 0.05f}),
         At("Enemy_Slime", {-3, kFloorY + 0.05f})});
  CharacterEntity* first = Char(1);
  CharacterEntity* second = Char(2);
  ASSERT_TRUE(first && second && first->aiCtrl && second->aiCtrl);
  auto row = Row(905);
  row->fileName = "MSkill_ShadowBolt";
  row->cd = 3;  // two casts out at once, each with its one bolt in flight
  const auto idleBolts = [] {
    // The pool is keyed by the clone's name. A missing entry means that none has been made yet and
    // counts as 0.
    const auto* idle = ObjectPool::pool.Find("Bullet_ShadowBolt(Clone)");
    return idle ? idle->size() : std::size_t{0};
  };
  Skills(first, {row});
  EXPECT_EQ(idleBolts(), 2u);
  Skills(first, {row});  // set up again: its share is asked for once
  EXPECT_EQ(idleBolts(), 2u);
  eng::DestroyNow(first->sceneObject());
  Skills(second, {row});
  // The second slime needs two bolts as well, and the two already idle cover it. Had the first
  // kept its share after it was destroyed, two more would be made and the count would be 4.
  EXPECT_EQ(idleBolts(), 2u) << "the monster that went gave its share back";
}

TEST_F(AiWorld, CastsWithBrokenContentAreLoggedAndSpawnNothing) {
  CharacterEntity* slime = Stage("Enemy_Slime", 3, true);
  ASSERT_TRUE(slime && slime->aiCtrl);
  AIController& ai = *slime->aiCtrl;
  // A SkillBase without a row has nothing to tell which template to spawn.
  ai.CastSkill(std::make_shared<SkillBase>());
  EXPECT_TRUE(log->HasError("a monster cast without a MonsterSkills row; nothing spawns"));

  auto missing = Row(903);
  missing->fileName = "MSkill_NoSuchSkill";
  ai.CastSkill(std::make_shared<SkillBase>(missing));
  // The message is Chinese for "prefab not found".
  EXPECT_TRUE(log->HasError("找不到预制件"));

  // An effect has nothing a skill runs: it goes straight back.
  auto inert = Row(904);
  inert->fileName = "SEF_Warp_D";
  ai.CastSkill(std::make_shared<SkillBase>(inert));
  EXPECT_TRUE(log->HasError("Skill template \"SEF_Warp_D\" has no ActionSequence, ActionBullet or"));
  // The effect may still exist, but it must not be left active in the scene.
  EXPECT_EQ(ActiveClone("SEF_Warp_D"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Monsters with their own content

TEST_F(AiWorld, ASlimeThatSeesThePlayerAheadChasesAndHitsItOneFacingAwayDoesNot) {
  for (const bool facing : {true, false}) {
    SCOPED_TRACE(facing ? "facing the player" : "facing away");
    Restart();
    CharacterEntity* slime = Stage("Enemy_Slime", 5, facing);
    ASSERT_TRUE(slime && slime->aiCtrl);
    slime->patroMax = 0;  // no patrol turns it round
    CharacterEntity* player = PlayerChar();
    const float startX = Pos(slime).x;
    float hp = player->hp();
    std::vector<float> hits;
    for (int i = 0; i < 60 * 4; ++i) {
      Frames(1);
      // Hits are read as drops in hp from one frame to the next, because each amount is checked on
      // its own below. hp is stored every frame so that a later hit is not added to an earlier
      // one.
      if (player->hp() < hp) hits.push_back(hp - player->hp());
      hp = player->hp();
    }
    if (!facing) {
      EXPECT_TRUE(hits.empty());
      EXPECT_EQ(slime->aiCtrl->target.Get(), nullptr);
      // Compared without a margin: a slime that has noticed nothing and has no patrol must not
      // move at all.
      EXPECT_FLOAT_EQ(Pos(slime).x, startX);
      continue;
    }
    EXPECT_LT(Pos(slime).x, startX - 1) << "it closed in";
    ASSERT_FALSE(hits.empty());
    // A swing takes the attack, the spit 0.8 of it (skill 101).
    const float swing = RoundHalfEven(slime->atk()), spit = RoundHalfEven(slime->atk() * 0.8f);
    for (float h : hits) EXPECT_TRUE(h == swing || h == spit) << h;
  }
}

TEST_F(AiWorld, AMonsterHitFromBehindTurnsToFaceThePlayer) {
  CharacterEntity* slime = Stage("Enemy_Slime", 3, false);
  ASSERT_TRUE(slime && slime->aiCtrl);
  // Makes sure that the slime starts facing right, away from the player at 0, or the turn below
  // would prove nothing.
  ASSERT_GT(slime->transform().localScale.x, 0);
  slime->HitDmg(1, false, DamageType::Shuriken, {}, PlayerChar(), 0);
  EXPECT_EQ(slime->aiCtrl->target.Get(), PlayerChar());
  // The target is set by the hit itself, but turning round takes some frames of thinking.
  Seconds(0.6f);
  EXPECT_LT(slime->transform().localScale.x, 0);
}

TEST_F(AiWorld, AnArchersArrowHitsThePlayer) {
  CharacterEntity* archer = Stage("Enemy_Archer", 5, true, -2);
  ASSERT_TRUE(archer && archer->aiCtrl);
  CharacterEntity* player = PlayerChar();
  bool arrowSeen = false;
  float hp = player->hp(), hit = 0;
  // Stops at the first drop in hp, so `hit` is the damage of one frame and a second arrow cannot
  // add to it.
  for (int i = 0; i < 60 * 4 && hit == 0; ++i) {
    Frames(1);
    // Looks in each frame and remembers the sighting, since the arrow need not be flying any more
    // when the player's hp drops. The checks on owner and name leave out other bullets.
    for (const ActionBullet* b : eng::Scene::FindAll<ActionBullet>())
      if (b->isRun && b->self.Get() == archer && b->sceneObject()->name == "MSkill_Arrow(Clone)") arrowSeen = true;
    if (player->hp() < hp) hit = hp - player->hp();
  }
  EXPECT_TRUE(arrowSeen);
  EXPECT_FLOAT_EQ(hit, RoundHalfEven(archer->atk()));  // skill 104 at pct 1
}

TEST_F(AiWorld, TheBatClosesInAtItsHeightAboveThePlayer) {
  CharacterEntity* bat = Stage("Enemy_Bat", 2, true, 0, kFloorY + 3);
  ASSERT_TRUE(bat && bat->aiCtrl);
  ASSERT_TRUE(bat->isFly);
  CharacterEntity* player = PlayerChar();
  float nearest = 1e9f;
  for (int i = 0; i < 60 * 6; ++i) {
    Frames(1);
    const eng::Vec3 aim = Pos(player) + eng::Vec3{0, bat->followMinY, 0};
    // Keeps the smallest distance over six seconds, so the bat has to reach its place above the
    // player once but need not stay there. The aim is worked out again in each frame because it
    // moves with the player.
    nearest = std::min(nearest, eng::Vec3::Distance(Pos(bat), aim));
  }
  EXPECT_EQ(bat->aiCtrl->target.Get(), player);
  EXPECT_LE(nearest, bat->followRange + 0.3f);
}

}  // namespace
}  // namespace combat_test
