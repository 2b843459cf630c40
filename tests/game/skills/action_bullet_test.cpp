// The projectile in the test stage: hits, piercing, walls, falling shots, homing, the return
// flight, the bomb, the thickness rays, the homing offset's decay and pooled reuse.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/config/configs.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/game/treasures/worn_hit_actions.hpp"

namespace combat_test {
namespace {

// Damage halves go to the even neighbour, as the damage pipeline rounds.
float RoundHalfEven(float x) {
  if (std::fabs(x - std::trunc(x)) == 0.5f) return 2.0f * std::round(x * 0.5f);
  return std::round(x);
}

constexpr float kShotY = -3.6f;  // a slime on the floor (y -4 to -3.2) is in the way

class BulletWorld : public TestStageWorld {
 protected:
  /// The player at `playerX` on the floor facing right, slimes at `slimeXs`, settled.
  void Stage(float playerX, const std::vector<float>& slimeXs) {
    slimes.clear();
    std::vector<TestStageSpawn> spawns{Player({playerX, kFloorY + 0.1f, 0})};
    for (float x : slimeXs) spawns.push_back(At("Enemy_Slime", {x, kFloorY + 0.1f, 0}));
    Start(spawns);
    Seconds(0.3f);
    player = Char(0);
    for (std::size_t i = 1; i < BattleManager::entityList.size(); ++i) slimes.push_back(Char(i));
    ASSERT_EQ(slimes.size(), slimeXs.size());
  }
  /// A shot made in code at `pos` by the player, `edit`ed before it is armed and played.
  ActionBullet* Shoot(eng::Vec3 pos, const std::function<void(ActionBullet&)>& edit, float dmg = 10) {
    eng::SceneObject* o = eng::SceneObject::Create("TestShot");
    o->transform.SetPosition(pos);
    auto* b = o->Add<ActionBullet>();
    b->speed = 10;
    b->maxL = 30;
    edit(*b);
    b->init(player, 1, dmg, 0, true);
    return b;
  }
  static bool Flying(const ActionBullet* b) { return b->isRun && b->sceneObject()->IsActiveInTree(); }
  static float X(const ActionBullet* b) { return b->transform().position().x; }

  CharacterEntity* player = nullptr;
  std::vector<CharacterEntity*> slimes;
};

TEST_F(BulletWorld, AHitTakesItsDamageOffTheFirstEnemyAndEndsTheShot) {
  Stage(-6, {-2, 0});
  const float hp0 = slimes[0]->hp(), hp1 = slimes[1]->hp();
  const float dmg = player->atk() * 0.5f;
  ActionBullet* b = Shoot(
      {-5, kShotY, 0}, [](ActionBullet&) {}, dmg);
  Seconds(1);
  EXPECT_FLOAT_EQ(slimes[0]->hp(), hp0 - RoundHalfEven(dmg));
  EXPECT_FLOAT_EQ(slimes[1]->hp(), hp1);
  EXPECT_FALSE(Flying(b));
  EXPECT_FALSE(b->sceneObject()->IsActiveSelf()) << "back in the pool";
  EXPECT_LT(X(b), -2.0f) << "stopped at the slime's box";
}

// A max-range-only shot passes three slimes, hurting each once, and stops at the ledge's side
// (x 6) because it stops at walls; without that it flies on to its range.
TEST_F(BulletWorld, APiercingShotHitsThreeThenStopsAtAWallOrFliesToItsRange) {
  struct Case {
    bool touchWallStop;
    float endX;
  };
  for (const Case& c : {Case{true, 6}, Case{false, -5 + 14}}) {
    SCOPED_TRACE(c.touchWallStop);
    Restart();
    Stage(-6, {-2, 0, 2});
    std::vector<float> hp;
    for (auto* s : slimes) hp.push_back(s->hp());
    ActionBullet* b = Shoot({-5, kShotY, 0}, [&](ActionBullet& s) {
      s.isJustMaxOnly = true;
      s.isTouchWallStop = c.touchWallStop;
      s.maxL = 14;
    });
    Seconds(2);
    for (std::size_t i = 0; i < slimes.size(); ++i)
      EXPECT_FLOAT_EQ(slimes[i]->hp(), hp[i] - RoundHalfEven(10)) << "slime " << i;
    EXPECT_FALSE(Flying(b));
    EXPECT_NEAR(X(b), c.endX, 0.35f);
  }
}

// A falling shot flies straight down whatever its direction, passes a wall and ends on the
// one-way platform (top y 1); terrain tagged "Wall_Sub" never stops a shot.
TEST_F(BulletWorld, FallingShotsEndOnPlatformsAndWallSubIsIgnored) {
  Stage(-6, {});
  Block("Wall", 0, 1, 3);
  ActionBullet* down = Shoot({0.5f, 5, 0}, [](ActionBullet& s) { s.isDown = true; });
  Seconds(1);
  EXPECT_FALSE(Flying(down));
  EXPECT_NEAR(down->transform().position().y, 1, 0.05f);
  EXPECT_NEAR(X(down), 0.5f, 1e-4f);

  struct Case {
    std::string tag;
    bool stops;
  };
  for (const Case& c : {Case{"Wall_Sub", false}, Case{"Wall", true}}) {
    SCOPED_TRACE(c.tag);
    Restart();
    Stage(-6, {});
    Block(c.tag, -2, 1, -4);  // one cell, x -2 to -1, in the shot's way
    ActionBullet* b = Shoot({-5, kShotY, 0}, [](ActionBullet& s) { s.maxL = 8; });
    Seconds(1.5f);
    EXPECT_FALSE(Flying(b));
    EXPECT_NEAR(X(b), c.stops ? -2.0f : 3.0f, 0.2f);
  }
}

// A homing shot passes walls and every character but its target, keeps going past its range
// and ends (logged) as soon as its target is gone.
TEST_F(BulletWorld, AHomingShotFollowsItsTargetUntilTheTargetIsGone) {
  Stage(-6, {-3, 4});
  const float hp0 = slimes[0]->hp();
  ActionBullet* b = Shoot({-5, 2, 0}, [](ActionBullet& s) {
    s.maxL = 1;
    s.speed = 3;
  });
  b->SetTarget(slimes[1]->sceneObject());
  Seconds(1.5f);
  EXPECT_TRUE(Flying(b)) << "a lock ignores the range";
  EXPECT_GT(X(b), -5.0f);
  EXPECT_FLOAT_EQ(slimes[0]->hp(), hp0);

  eng::DestroyNow(slimes[1]->sceneObject());
  Frames(1);
  EXPECT_FALSE(Flying(b));
  EXPECT_TRUE(log->HasOrdinary("its target is gone"));
  EXPECT_FLOAT_EQ(slimes[0]->hp(), hp0);

  // A target that goes back to the pool (switched off) ends the shot just the same.
  Restart();
  Stage(-6, {4});
  ActionBullet* again = Shoot({-5, 2, 0}, [](ActionBullet& s) { s.speed = 3; });
  again->SetTarget(slimes[0]->sceneObject());
  Frames(3);
  ObjectPool::Return(slimes[0]->sceneObject());
  Frames(1);
  EXPECT_FALSE(Flying(again));
}

// A homing shot that reaches its target hits it once.
TEST_F(BulletWorld, AHomingShotHitsItsTarget) {
  Stage(-6, {-3, 3});
  const float hp0 = slimes[0]->hp(), hp1 = slimes[1]->hp();
  ActionBullet* b = Shoot({-5, kShotY, 0}, [](ActionBullet& s) { s.speed = 12; });
  b->SetTarget(slimes[1]->sceneObject());
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(slimes[0]->hp(), hp0) << "the slime in the way is passed";
  EXPECT_FLOAT_EQ(slimes[1]->hp(), hp1 - 10);
  EXPECT_FALSE(Flying(b));
}

// At its first end (here the first slime) a returning shot turns round at a tenth of its speed,
// regains it over 20 fixed steps, passes what it hit, hits on the way back what it has not hit
// yet (the second slime, moved into its way) and ends there.
TEST_F(BulletWorld, AReturningShotTurnsSlowsRegainsSpeedAndHitsOnTheWayBack) {
  Stage(-7.5f, {-1, 8});
  const float hp0 = slimes[0]->hp(), hp1 = slimes[1]->hp();
  ActionBullet* b = Shoot({-5, kShotY, 0}, [](ActionBullet& s) {
    s.isReturn = true;
    s.maxL = 6;
  });
  int turnFrame = -1;
  for (int f = 0; f < 60 && turnFrame < 0; ++f) {
    Frames(1);
    if (b->dir != 0) turnFrame = f;
  }
  ASSERT_GE(turnFrame, 0) << "never turned";
  EXPECT_FLOAT_EQ(slimes[0]->hp(), hp0 - 10);
  EXPECT_FLOAT_EQ(b->dir, -180);
  EXPECT_FLOAT_EQ(b->speed, 1);
  EXPECT_TRUE(b->isReturnEnd);
  EXPECT_TRUE(Flying(b));
  slimes[1]->transform().SetPosition({-6.2f, kFloorY, 0});
  Frames(30);  // the ramp's 20 fixed steps of 0.02 s
  EXPECT_FLOAT_EQ(b->speed, 10);
  Seconds(1);
  EXPECT_FLOAT_EQ(slimes[0]->hp(), hp0 - 10) << "passed on the way back";
  EXPECT_FLOAT_EQ(slimes[1]->hp(), hp1 - 10);
  EXPECT_FALSE(Flying(b));
  EXPECT_NEAR(X(b), -5.7f, 0.3f);
}

// A shot cut short during its return ramp goes back to the pool; its next use keeps its own
// speed, and the old ramp does not touch a new speed either.
TEST_F(BulletWorld, AReusedPooledShotKeepsItsOwnSpeed) {
  Stage(-6, {});
  ActionBullet* b = Shoot({-5, kShotY, 0}, [](ActionBullet& s) {
    s.isReturn = true;
    s.maxL = 2.5f;  // turns at x -2.5
  });
  for (int f = 0; f < 60 && b->dir == 0; ++f) Frames(1);
  ASSERT_NE(b->dir, 0);
  // Turned and still slow, it meets a wall put half a unit behind it.
  Block("Wall", -3, 1, -4);
  Frames(15);
  ASSERT_FALSE(Flying(b));
  ASSERT_LT(b->speed, 10) << "cut short while still slow";

  eng::SceneObject* reused = ObjectPool::Instantiate("TestShot");
  ASSERT_EQ(reused, b->sceneObject());
  reused->transform.SetPosition({-3.5f, 3, 0});
  b->init(player, 1, 10, 0, true);
  EXPECT_FLOAT_EQ(b->speed, 10);
  b->speed = 4;  // as the launcher sets a shot's own speed
  Frames(25);
  EXPECT_FLOAT_EQ(b->speed, 4);
}

// A bomb stops at the first enemy without a direct hit and blasts everyone in reach once.
TEST_F(BulletWorld, ABombStopsAtAnEnemyAndBlastsEveryoneInReach) {
  Stage(-6, {-2, -1.2f, 3});
  std::vector<float> hp;
  for (auto* s : slimes) hp.push_back(s->hp());
  std::vector<CharacterEntity*> blasted;
  ActionBullet* b = Shoot({-5, kShotY, 0}, [&](ActionBullet& s) {
    s.isBomb = true;
    s.bombSize = 4;
    s.hitAction = [&](eng::SceneObject*, std::vector<CharacterEntity*>& hits, float) { blasted = hits; };
  });
  Seconds(1);
  EXPECT_FALSE(Flying(b));
  EXPECT_FLOAT_EQ(slimes[0]->hp(), hp[0] - 10);
  EXPECT_FLOAT_EQ(slimes[1]->hp(), hp[1] - 10);
  EXPECT_FLOAT_EQ(slimes[2]->hp(), hp[2]) << "out of reach";
  EXPECT_EQ(blasted.size(), 2u);
}

// The thickness rays: ⌊2 × size⌋ of them besides the centre one, spread across the flight;
// across x for a vertical flight.
TEST_F(BulletWorld, TheThicknessRaysCoverTheShotsSize) {
  struct Case {
    float dir;
    float size;
    eng::Vec3 from;
    bool stopsAtBlock;
  };
  // The block is the cell x 0 to 1, y -2 to -1.
  const Case cases[] = {
      {0, 0.4f, {-3, -2.3f, 0}, false},  // the centre ray alone, 0.3 below the block
      {0, 1, {-3, -2.3f, 0}, false},     // rays at -0.5 and 0: all below
      {0, 2, {-3, -2.3f, 0}, true},      // the ray at +0.5 meets it
      {270, 2, {-0.3f, 0.5f, 0}, true},  // falling: the ray 0.5 to the right meets its top
      {270, 0.4f, {-0.3f, 0.5f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dir << " " << c.size);
    Restart();
    Stage(-8, {});
    Block("Wall", 0, 1, -2);
    ActionBullet* b = Shoot(c.from, [&](ActionBullet& s) {
      s.size = c.size;
      s.maxL = 6;
    });
    b->dir = c.dir;
    Seconds(1);
    EXPECT_FALSE(Flying(b));
    if (c.dir == 0) {
      EXPECT_NEAR(X(b), c.stopsAtBlock ? 0.0f : 3.0f, 0.2f);
    } else {
      EXPECT_NEAR(b->transform().position().y, c.stopsAtBlock ? -1.0f : -4.0f, 0.2f);
    }
  }
}

// The homing offset decays to 0 at |minsDir| degrees per second and stays there.
TEST_F(BulletWorld, TheHomingOffsetDecaysToZero) {
  Stage(-6, {8});
  for (float start : {-20.0f, 30.0f}) {
    SCOPED_TRACE(start);
    ActionBullet* b = Shoot({-5, 3, 0}, [&](ActionBullet& s) {
      s.speed = 0.5f;
      s.startDir = start;
      s.minsDir = start;
    });
    b->SetTarget(slimes[0]->sceneObject());
    float t = 0;
    while (t < 0.5f - 1e-4f) {
      Frames(1);
      t += eng::Clock::frameDelta;
    }
    EXPECT_NEAR(b->startDir, start - start * t, 0.5f);
    Seconds(1);
    EXPECT_FLOAT_EQ(b->startDir, 0);
    EXPECT_TRUE(Flying(b));
    ObjectPool::Return(b->sceneObject());
  }
}

// As the current step of a runner and enabled, a shot is ticked twice a frame.
TEST_F(BulletWorld, AShotThatIsARunnersStepMovesTwiceAFrame) {
  Stage(-6, {});
  eng::SceneObject* o = eng::SceneObject::Create("TestRunner");
  o->transform.SetPosition({-5, 3, 0});
  auto* seq = o->Add<ActionSequence>();
  auto* b = o->Add<ActionBullet>();
  b->isStartHide = false;
  seq->options = {eng::Ref<ActionBase>(b)};
  auto skill = std::make_shared<SkillBase>(Configs::monsterSkills.Item(101));
  ASSERT_TRUE(seq->init(player, skill, nullptr, 0, {}, 0));
  Frames(1);
  const float x0 = X(b);
  Frames(1);
  EXPECT_NEAR(X(b) - x0, 2 * b->speed * eng::Clock::frameDelta, 1e-3f);
  EXPECT_FLOAT_EQ(b->hitDmg, player->atk() * skill->pct()) << "the step form's damage";
}

}  // namespace
}  // namespace combat_test

namespace combat_test {
namespace {

// The player's treasures on a landed shot: hit action 2001 marks the target to take more damage
// (certain here, its chance C raised past 1) and dash effect 19 stuns a target about to attack.
// A monster's shot at the player never uses the player's treasures on the player.
TEST_F(BulletWorld, ThePlayersTreasuresMarkAndStunWhatItsShotsHit) {
  struct Case {
    bool mark;
    bool stun;
    bool monsterShoots;
  };
  for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
    SCOPED_TRACE(std::string(c.mark ? "mark " : "") + (c.stun ? "stun " : "") +
                 (c.monsterShoots ? "by a monster" : ""));
    Restart();
    Stage(-6, {-2});
    TreasuresManager::dashList.clear();
    treasures_test::WearHitActions(c.mark ? std::vector<int>{2001} : std::vector<int>{});
    if (c.stun) TreasuresManager::dashList.push_back(std::make_shared<TreasuresDashData>(19, 0));
    TreasuresManager::treasuresAttr().SetAttr(25, 3);  // 2001's chance: 0.3 × (1 + 3)
    CharacterEntity* shooter = c.monsterShoots ? slimes[0] : player;
    CharacterEntity* target = c.monsterShoots ? player : slimes[0];
    target->isAttack = target->isAtkReday = true;  // mid-swing, so the hit does not reset it
    eng::SceneObject* o = eng::SceneObject::Create("TestShot");
    o->transform.SetPosition(c.monsterShoots ? eng::Vec3{-3, kShotY, 0} : eng::Vec3{-5, kShotY, 0});
    auto* b = o->Add<ActionBullet>();
    b->speed = 10;
    b->maxL = 30;
    b->isKunai = false;
    b->init(shooter, 1, 1, 0, true);
    if (c.monsterShoots) b->dir = 180;
    Seconds(0.5f);
    ASSERT_FALSE(Flying(b));
    const auto mark = target->GetBuff(102001);
    EXPECT_EQ(mark != nullptr, c.mark && !c.monsterShoots);
    if (mark) {
      ASSERT_FALSE(mark->datas.empty());
      EXPECT_EQ(mark->datas[0], "BEDMG(15%)");  // parameter A at rank 0, no bonus
    }
    EXPECT_EQ(target->HasBuff(1003), c.stun && !c.monsterShoots);
    TreasuresManager::treasuresAttr().SetAttr(25, 0);
  }
}

}  // namespace
}  // namespace combat_test
