// The move and laser steps in the test stage: dashes toward a target (and none without one),
// own-object glides, the laser's hit rhythm, its end at enemies and walls, and the found flag.
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/clock.hpp"
#include "game/combat/entity_data.hpp"
#include "game/skills/action_laser.hpp"
#include "game/skills/action_move.hpp"
#include "tests/game/skills/step_test_support.hpp"

namespace skills_test {
namespace {

constexpr float kStep = 0.02f;  // the fixed step
constexpr float kTick = 1.0f / 60.0f;
constexpr float kBeamY = -3.5f;  // through a slime standing on the floor

class MoveLaserSteps : public StepStage {
 protected:
  static void Toughen(CharacterEntity* c) {
    c->entityData->battleDatas.hpMax = 1e6f;
    c->entityData->battleDatas.hp = 1e6f;
  }
  /// A laser of the player's on an object at `at`, its beam effect a child with a child of
  /// scale 1 and its end effect a child.
  ActionLaser* Laser(eng::Vec3 at) {
    eng::SceneObject* holder = eng::SceneObject::Create("LaserHolder");
    holder->transform.SetPosition(at);
    auto* l = Loose<ActionLaser>("Laser", holder);
    eng::SceneObject* beam = eng::SceneObject::Create("Beam", l->sceneObject());
    eng::SceneObject::Create("Core", beam);
    l->eftObj = beam;
    l->endEft = eng::SceneObject::Create("End", l->sceneObject());
    l->eftSize = {1, 0, 0};
    return l;
  }
  static float BeamLength(const ActionLaser* l) { return l->eftObj.Get()->transform.GetChild(0)->localScale.x; }
};

TEST_F(MoveLaserSteps, ACasterDashEndsByArrivalOrBySpeedAndNeedsATarget) {
  Stage({{4, kFloorY + 0.1f, 0}});
  struct Case {
    const char* what;
    eng::Vec3 endPoint;
    float maxSeconds;
    float arriveWithin;  // distance to the end point when it advanced; < 0 not checked
  };
  const Case cases[] = {
      // Blocked by the room's wall long before its end point, it runs out of speed in 3 s.
      {"the defaults toward a far point", {80, 0, 0}, 3.05f, -1},
      {"a short dash arrives within 1.1 steps of speed", {3, 0, 0}, 1, 0.67f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->transform().SetPosition({-6, kFloorY + 0.1f, 0});
    auto* m = Loose<ActionMove>();
    m->endPoint = c.endPoint;
    Arm(*m, player, MonsterSkill(), Targets({monsters[0]}));
    EXPECT_TRUE(m->isFixed);
    advanced = 0;
    m->Play();
    float t = 0;
    while (advanced == 0 && t < 5) {
      m->UpTime(kStep, 0);
      t += kStep;
    }
    EXPECT_EQ(advanced, 1);
    EXPECT_LE(t, c.maxSeconds);
    if (c.arriveWithin >= 0) {
      EXPECT_LE(eng::Vec3::Distance(Pos(player), m->endVec), c.arriveWithin);
    }
    if (c.arriveWithin < 0) {
      EXPECT_GT(t, 2.9f) << "slowed from the first step";
    }
  }
  // A later run without a target keeps nothing of the last: logged, skipped at once.
  log->Clear();
  auto* m = Loose<ActionMove>();
  m->endPoint = {3, 0, 0};
  Arm(*m, player, MonsterSkill(), Targets({monsters[0]}));
  const eng::Vec3 here = Pos(player);
  Arm(*m, player, MonsterSkill());
  EXPECT_EQ(m->useSpeed, 0);
  EXPECT_EQ(m->nowTime, 0);
  EXPECT_EQ(m->endVec, here);
  advanced = 0;
  m->Play();
  EXPECT_EQ(advanced, 1);
  EXPECT_TRUE(log->HasError("ActionMove in Step: no target to move toward"));
}

TEST_F(MoveLaserSteps, EndPointsAtTheTargetAndOwnObjectGlides) {
  Stage({{4, kFloorY + 0.1f, 0}});
  CharacterEntity* slime = monsters[0];
  slime->transform().SetLocalScale({std::fabs(slime->transform().localScale.x), slime->transform().localScale.y,
                                    slime->transform().localScale.z});  // facing right
  auto* behind = Loose<ActionMove>();
  behind->isUseTargetPos = behind->isFindTargetBack = true;
  behind->endPoint = {-2, 0, 0};
  behind->isFast = true;
  Arm(*behind, player, MonsterSkill(), Targets({slime}));
  EXPECT_NEAR(behind->endVec.x, Pos(slime).x - 2, 1e-4f);
  advanced = 0;
  behind->Play();
  EXPECT_EQ(advanced, 1) << "a fast move advances at once";
  EXPECT_NEAR(Pos(player).x, Pos(slime).x - 2, 1e-4f);
  EXPECT_GT(player->transform().localScale.x, 0) << "turned toward the target";

  eng::SceneObject* parent = eng::SceneObject::Create("Skill");
  parent->transform.SetPosition({-2, 0, 0});
  auto* glide = Loose<ActionMove>("Glider", parent);
  glide->isSelf = true;
  glide->isUseTargetPos = true;
  glide->endPoint = {0, 1, 0};
  glide->downTime = 0.5f;
  Arm(*glide, player, MonsterSkill(), Targets({slime}));
  EXPECT_EQ(glide->transform().parent(), nullptr) << "detached";
  const eng::Vec3 from = glide->transform().position();
  const eng::Vec3 to = Pos(slime) + eng::Vec3{0, 1, 0};
  advanced = 0;
  glide->Play();
  int steps = 0;
  while (advanced == 0 && steps < 100) {
    glide->UpTime(kStep, 0);
    if (++steps == 12) {
      EXPECT_LT(eng::Vec3::Distance(glide->transform().position(), eng::Vec3::Lerp(from, to, 0.48f)), 1e-3f);
    }
  }
  EXPECT_NEAR(steps, 25, 1) << "the first fixed step at or after 0.5 s";
  EXPECT_LT(eng::Vec3::Distance(glide->transform().position(), to), 1e-4f);
}

TEST_F(MoveLaserSteps, TheLaserHitsTheFirstEnemyAtItsRhythm) {
  Stage({{-2, kFloorY + 0.1f, 0}, {0, kFloorY + 0.1f, 0}});
  for (CharacterEntity* c : monsters) Toughen(c);
  struct Case {
    const char* what;
    int hitCount;
    int expectedHits;
  };
  const Case cases[] = {
      // Every 0.095 s counted in whole sixtieths: ticks 1, 7, 13 ... 61.
      {"ten hits spread over a second", 10, 11},
      {"no hits to spread hit once", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionLaser* l = Laser({-4, kBeamY, 0});
    l->range = 6;
    l->hitCount = c.hitCount;
    l->showTime = 1;
    Arm(*l, player, MonsterSkill());  // the player casting a monster row: damage atk x 0.8
    if (c.hitCount == 0) {
      EXPECT_EQ(l->hitTime, std::numeric_limits<float>::infinity());
    }
    advanced = 0;
    l->Play();
    int hits = 0, ticks = 0;
    const float far0 = monsters[1]->hp();
    while (advanced == 0 && ticks < 100) {
      const float before = monsters[0]->hp();
      l->UpTime(kTick, ticks++);
      if (monsters[0]->hp() < before) ++hits;
    }
    EXPECT_EQ(hits, c.expectedHits);
    EXPECT_EQ(monsters[1]->hp(), far0) << "the enemy behind is shielded";
    EXPECT_NEAR(ticks, 61, 1);
    EXPECT_LT(BeamLength(l), 2.0f) << "the beam ends at the first enemy";
    eng::DestroyNow(l->sceneObject()->parent() ? l->sceneObject()->parent() : l->sceneObject());
  }
}

TEST_F(MoveLaserSteps, TheBeamStopsAtWallsAndEndsFarAwayOnNothing) {
  Stage();
  struct Case {
    const char* what;
    eng::Vec3 from;
    bool facingLeft;
    float range;
    float length;
    eng::Vec3 end;  // where the end effect sits
  };
  // The pillar's right side is at x = -8; the wall block put at x = 0 has its face on the origin.
  Block("Wall", 0, 1, -1);
  Block("Wall", 0, 1, 0);
  const Case cases[] = {
      {"facing left, a wall 3 units away", {-5, kBeamY, 0}, true, 5, 3, {-8 - 0.5f, kBeamY + 0.25f, 0}},
      {"nothing in reach", {14, -0.5f, 0}, false, 3, 3, {9999, 9999, 9999}},
      {"a wall met at the world origin still ends the beam", {-1, 0, 0}, false, 5, 1, {0 + 0.5f, 0.25f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->transform().SetLocalScale(
        {c.facingLeft ? -1.0f : 1.0f, player->transform().localScale.y, player->transform().localScale.z});
    ActionLaser* l = Laser(c.from);
    l->range = c.range;
    l->endOffset = {0.5f, 0.25f, 0};
    Arm(*l, player, MonsterSkill());
    EXPECT_EQ(l->dir, c.facingLeft ? 180 : 0);
    l->Play();
    Frames(1);  // the new blocks join the physics world
    l->UpTime(kTick, 0);
    EXPECT_NEAR(BeamLength(l), c.length, 1e-3f);
    EXPECT_LT(eng::Vec3::Distance(l->endEft.Get()->transform.position(), c.end), 1e-3f);
    eng::DestroyNow(l->sceneObject());
  }
  player->transform().SetLocalScale({1, player->transform().localScale.y, player->transform().localScale.z});
}

// The beam leaves its template while it shows and goes home, dark, when its run ends.
TEST_F(MoveLaserSteps, ABeamRejoinsItsSkillWhenTheRunEnds) {
  Stage();
  eng::SceneObject* root = eng::SceneObject::Create("Skill_Beam");
  root->transform.SetPosition({-4, kBeamY, 0});
  ActionLaser* l = Laser({0, 0, 0});
  l->sceneObject()->transform.SetParent(root, eng::ParentMode::KeepLocal);
  l->action = nullptr;
  l->showTime = 0.2f;
  ActionSequence* seq = Runner("", {l}, root);
  seq->init(player, MonsterSkill(), nullptr, 0, {}, 0);
  EXPECT_EQ(l->transform().parent(), nullptr);
  EXPECT_TRUE(l->eftObj.Get()->IsActiveSelf());
  Seconds(0.5f);
  EXPECT_TRUE(seq->isEnd);
  EXPECT_EQ(l->transform().parent(), &root->transform);
  EXPECT_FALSE(l->eftObj.Get()->IsActiveSelf());
  EXPECT_EQ(ListEntries(seq), 0);
}

}  // namespace
}  // namespace skills_test
