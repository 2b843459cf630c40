// Walking, pushes and facing in the test stage.
#include <functional>
#include <memory>
#include <string>

#include "game/combat/battle_buff.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace combat_test {
namespace {

constexpr float kLeft = 90, kRight = 270, kDown = 0;

class MovementTest : public TestStageWorld {
 protected:
  /// A character of `name` standing at x on the floor.
  CharacterEntity* Standing(const std::string& name, float x) {
    Start({At(name, {x, kFloorY + 0.05f}, name == "PlayerChar" ? "Team1" : "Team2")});
    Seconds(0.3f);
    CharacterEntity* c = Char(0);
    EXPECT_TRUE(c && c->rigidbodyCtrl->isStand());
    return c;
  }
};

// Walking at its own pace into the pillar, a character comes to rest just short of it.
TEST_F(MovementTest, WalkingIntoAWallStopsAtIt) {
  for (const char* name : {"PlayerChar", "Enemy_Slime"}) {
    SCOPED_TRACE(name);
    Restart();
    CharacterEntity* c = Standing(name, -5.5f);
    ASSERT_NE(c, nullptr);
    auto lastResult = std::make_shared<bool>(true);
    // The player walks at 5 units a step-second, a monster at its table speed.
    const float spd = c->isPlayer() ? 0.1f : 0;
    EachStep([lastResult, spd, ref = eng::Ref<CharacterEntity>(c)] {
      if (CharacterEntity* ch = ref.Get()) *lastResult = ch->Move(kLeft, 0, spd, false, false, false);
    });
    Seconds(12);
    const float stop = Pos(c).x;
    Seconds(1);
    EXPECT_FALSE(*lastResult);
    EXPECT_FLOAT_EQ(Pos(c).x, stop);  // it stays put against the wall
    // Short of the face by the refusal distance, less at most the last step, so its body never
    // reaches into the pillar.
    const float step = c->isPlayer() ? 0.1f : c->speed() * eng::Clock::fixedDelta;
    EXPECT_GE(stop - kPillarRight, 0.65f * c->selfSize.x - step - 1e-3f);
    EXPECT_LE(stop - kPillarRight, 0.65f * c->selfSize.x + 1e-3f);
    EXPECT_GT(stop - kPillarRight, 0.5f * c->selfSize.x);
    EXPECT_NEAR(Pos(c).y, kFloorY, 0.05f);
  }
}

// A walking step glides a fifth of its way (frame time x 10 at 50 steps a second) and the next
// aims again from there, so on open floor a character covers a fifth of its speed each second.
TEST_F(MovementTest, WalkingCoversAFifthOfTheSpeedPerSecond) {
  ASSERT_FLOAT_EQ(eng::Clock::fixedDelta, 0.02f);
  for (const char* name : {"Enemy_Slime", "Enemy_Goblin", "PlayerChar"}) {
    SCOPED_TRACE(name);
    Restart();
    CharacterEntity* c = Standing(name, 21);
    ASSERT_NE(c, nullptr);
    EachStep([ref = eng::Ref<CharacterEntity>(c)] {
      if (CharacterEntity* ch = ref.Get()) ch->Move(kRight, 0, 0, false, false, false);
    });
    Seconds(0.5f);
    const float x0 = Pos(c).x;
    Seconds(1);
    EXPECT_NEAR(Pos(c).x - x0, 0.2f * c->speed(), 0.01f * c->speed());
    EXPECT_NEAR(Pos(c).y, kFloorY, 0.05f);
  }
}

TEST_F(MovementTest, RefusedAndShortenedMoves) {
  // Every move heads left unless a case says otherwise.
  struct Case {
    const char* what = "";
    const char* name = "";
    float x = 0;  // on the floor; the pillar's face is at -8
    float dir = kLeft, power = 0, spd = 0;
    bool moved = false;
    float dx = 0;  // expected change of x after the move (placed at once)
  };
  const Case cases[] = {
      {.what = "a wall 0.3 away stops a 0.5 step", .name = "PlayerChar", .x = -7.7f, .spd = 0.5f, .moved = false},
      {.what = "a push of 1 against a wall 0.2 away", .name = "Enemy_Slime", .x = -7.6f, .power = 1, .moved = false},
      {.what = "a push of 1 with room for it", .name = "Enemy_Slime", .x = -4, .power = 1, .moved = true, .dx = -1},
      {.what = "a push straight down stays level",
       .name = "Enemy_Slime",
       .x = -4,
       .dir = kDown,
       .power = 1,
       .moved = true},
      {.what = "a push past the wall is cut short",
       .name = "Enemy_Slime",
       .x = -6,
       .power = 3,
       .moved = true,
       .dx = -2},
      {.what = "a flyer passes through walls", .name = "Enemy_Bat", .x = -7.6f, .power = 2, .moved = true, .dx = -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    CharacterEntity* ch = Standing(c.name, c.x);
    ASSERT_NE(ch, nullptr);
    const eng::Vec3 before = Pos(ch);
    EXPECT_EQ(ch->Move(c.dir, c.power, c.spd, true, false, false), c.moved);
    EXPECT_NEAR(Pos(ch).x - before.x, c.dx, 1e-3f);
    EXPECT_FLOAT_EQ(Pos(ch).y, before.y);
  }
}

TEST_F(MovementTest, AStunnedMonsterCannotWalkButCanBePushed) {
  CharacterEntity* s = Standing("Enemy_Slime", 0.5f);
  ASSERT_NE(s, nullptr);
  auto stun = std::make_shared<BattleBuff>();
  stun->datas = {"VTGO"};
  stun->duration = -999;
  s->GetBuffList().Add(stun);
  EXPECT_FALSE(s->Move(kRight, 0, 0.1f, true, false, false));
  EXPECT_TRUE(s->Move(kRight, 0, 0.1f, true, true, false));   // a skill's move ignores it
  EXPECT_TRUE(s->Move(kRight, 0.5f, 0, true, false, false));  // so does a push
  EXPECT_NEAR(Pos(s).x, 1.1f, 1e-3f);
}

TEST_F(MovementTest, AttackingOrLandingOnTheGroundRefusesWalking) {
  CharacterEntity* p = Standing("PlayerChar", 0.5f);
  ASSERT_NE(p, nullptr);
  p->isAttack = true;
  EXPECT_FALSE(p->Move(kRight, 0, 0.1f, true, false, false));
  p->isAttack = false;
  p->SetState("Jump_Stand");
  EXPECT_FALSE(p->Move(kRight, 0, 0.1f, true, false, false));
  EXPECT_TRUE(p->Move(kRight, 0.5f, 0, true, false, false));  // a push still moves
}

// A one-way platform blocks a character walking on the ground, not one in the air or dashing.
TEST_F(MovementTest, APlatformBlocksOnlyAStandingCharacter) {
  struct Case {
    const char* what = "";
    bool airborne = false, dashing = false;
    bool moved = false;
  };
  const Case cases[] = {
      {.what = "standing", .moved = false},
      {.what = "dashing", .dashing = true, .moved = true},
      {.what = "airborne", .airborne = true, .moved = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    CharacterEntity* p = Standing("PlayerChar", -1.5f);
    ASSERT_NE(p, nullptr);
    Block("Platform", -3, 1, static_cast<int>(kFloorY));  // its face at x = -2, half a unit ahead
    auto& rb = *p->rigidbodyCtrl;
    rb.isDash = c.dashing;
    if (c.airborne) rb.footSensor->init();
    EXPECT_EQ(p->Move(kLeft, 0, 1, true, false, false), c.moved);
    rb.isDash = false;
  }
}

// While jumping only one ray at 0.95 of the height looks ahead, so a low step does not stop it.
TEST_F(MovementTest, AJumpLooksAheadAtHeadHeightOnly) {
  CharacterEntity* p = Standing("PlayerChar", -1.5f);
  ASSERT_NE(p, nullptr);
  Block("Wall", -3, 1, static_cast<int>(kFloorY));
  EXPECT_FALSE(p->Move(kLeft, 0, 1, true, false, false));
  EXPECT_TRUE(p->Move(kLeft, 0, 1, true, false, true));
  EXPECT_NEAR(Pos(p).x, -2.5f, 1e-3f);
}

TEST_F(MovementTest, GlidingSetsTheRunAndFastPlacementDoesNot) {
  CharacterEntity* s = Standing("Enemy_Slime", 0.5f);
  ASSERT_NE(s, nullptr);
  s->SetState("Stand");
  s->isRun = 0;
  s->Move(eng::Vec3{1.5f, Pos(s).y, 0}, true);
  EXPECT_EQ(s->state(), "Stand");
  EXPECT_EQ(s->isRun, 0);
  EXPECT_GT(s->transform().localScale.x, 0);
  EXPECT_FLOAT_EQ(Pos(s).x, 1.5f);
  s->Move(eng::Vec3{0.5f, Pos(s).y, 0}, false);
  EXPECT_EQ(s->state(), "Run");
  EXPECT_EQ(s->isRun, 3);
  EXPECT_LT(s->transform().localScale.x, 0);  // a monster turns toward where it goes
  EXPECT_LT(Pos(s).x, 1.5f);
  EXPECT_GT(Pos(s).x, 0.5f);  // gliding covers only part of the way
  // The run ends three fixed steps after the last move.
  Seconds(0.1f);
  EXPECT_EQ(s->isRun, 0);
  EXPECT_EQ(s->state(), "Stand");
}

// ---------------------------------------------------------------------------------------------
// Facing.

TEST_F(MovementTest, FacingFollowsMovementAndTarget) {
  Start({Player({-1.5f, kFloorY + 0.05f}), At("Enemy_Slime", {5, kFloorY + 0.05f}),
         At("Enemy_Slime", {-5, kFloorY + 0.05f})});
  Seconds(0.3f);
  CharacterEntity* p = Char(0);
  CharacterEntity* toLeft = Char(1);
  CharacterEntity* toRight = Char(2);
  ASSERT_TRUE(p && toLeft && toRight);
  // Monsters face the way they walk (1.5 units in 30 steps, staying on either side of the player).
  for (int i = 0; i < 30; ++i) {
    toLeft->Move(kLeft, 0, 0, false, false, false);
    toRight->Move(kRight, 0, 0, false, false, false);
  }
  EXPECT_LT(toLeft->transform().localScale.x, 0);
  EXPECT_GT(toRight->transform().localScale.x, 0);
  // The player does not turn by walking, only when told.
  ASSERT_GT(p->transform().localScale.x, 0);
  p->Move(kLeft, 0, 0.1f, true, false, false);
  EXPECT_GT(p->transform().localScale.x, 0);
  p->Rotation2Target(Pos(toRight), false);
  EXPECT_LT(p->transform().localScale.x, 0);
  p->Rotation2Target(Pos(toLeft), false);
  EXPECT_GT(p->transform().localScale.x, 0);
}

TEST_F(MovementTest, TurningRulesAndRefusals) {
  // Each case asks a slime facing right to turn left unless it says otherwise.
  struct Case {
    const char* what = "";
    bool startLeft = false;
    float dir = kLeft;
    bool isApply = false;
    std::function<void(CharacterEntity&)> prepare = [](CharacterEntity&) {};
    bool turned = false;
  };
  const Case cases[] = {
      {.what = "already facing right", .dir = kRight, .turned = false},
      {.what = "turning right", .startLeft = true, .dir = kRight, .turned = true},
      {.what = "turning left", .dir = kLeft, .turned = true},
      {.what = "not a left or right", .dir = 180, .turned = false},
      {.what = "dead", .prepare = [](CharacterEntity& c) { c.isDeath = true; }, .turned = false},
      {.what = "dead but forced",
       .isApply = true,
       .prepare = [](CharacterEntity& c) { c.isDeath = true; },
       .turned = true},
      {.what = "no control",
       .prepare = [](CharacterEntity& c) { c.rigidbodyCtrl->isCanCtrl = false; },
       .turned = false},
      {.what = "winding up", .prepare = [](CharacterEntity& c) { c.isAtkReday = true; }, .turned = false},
      {.what = "a monster attacking", .prepare = [](CharacterEntity& c) { c.isAttack = true; }, .turned = false},
  };
  CharacterEntity* s = Standing("Enemy_Slime", 0.5f);
  ASSERT_NE(s, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s->isDeath = s->isAtkReday = s->isAttack = false;
    s->rigidbodyCtrl->isCanCtrl = true;
    // Squashed away from the set-up scale, which a turn restores.
    s->transform().SetLocalScale({c.startLeft ? -1.2f : 1.2f, 0.9f, 1});
    s->moveSpeed = 3;
    c.prepare(*s);
    s->Rotation(c.dir, c.isApply);
    const bool left = s->transform().localScale.x < 0;
    EXPECT_EQ(left != c.startLeft, c.turned);
    EXPECT_FLOAT_EQ(s->moveSpeed, c.turned ? 0.0f : 3.0f);
    if (c.turned) {
      EXPECT_FLOAT_EQ(std::abs(s->transform().localScale.x), std::abs(s->defaultSize.x));
      EXPECT_FLOAT_EQ(s->transform().localScale.y, s->defaultSize.y);
    }
  }
}

}  // namespace
}  // namespace combat_test
