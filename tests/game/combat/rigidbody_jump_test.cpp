// The jump in the test stage: the first jump's press and hold, the fixed second jump, the
// refused third, dash and wall jumps, and the drop through a platform.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "tests/game/combat/player_fixture.hpp"

namespace combat_test {
namespace {

class JumpTest : public PlayerWorld {
 protected:
  /// How far the player rises over `seconds` while `hold` runs every frame.
  float Rise(CharacterEntity* p, float seconds, const std::function<void()>& hold = {}) {
    const float start = Pos(p).y;
    float peak = start;
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      if (hold) hold();
      Frames(1);
      peak = std::max(peak, Pos(p).y);
    }
    return peak - start;
  }
};

// Press force 2 and hold force 0.6 a frame: a tap rises by 2 before the apex, a held key
// reaches the largest distance 2.5 and earns the long hang.
TEST_F(JumpTest, TheFirstJumpRisesByThePressAndGrowsWhileHeld) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  auto& rb = *p->rigidbodyCtrl;
  p->Jump(2, true, false);
  EXPECT_EQ(rb.jumpCount, 1);
  EXPECT_FLOAT_EQ(rb.jumpFoce, 2);
  EXPECT_FALSE(rb.isJumpMax);
  EXPECT_TRUE(rb.isJump);
  EXPECT_TRUE(rb.jumpFast);
  EXPECT_FLOAT_EQ(rb.jumpSpeed, 20);
  EXPECT_FLOAT_EQ(rb.jumpDir, 180);
  EXPECT_EQ(p->state(), "Jump");
  p->Jump(0.6f, false, false);
  EXPECT_FLOAT_EQ(rb.jumpFoce, 2.5f);  // 2.6 capped
  EXPECT_TRUE(rb.isJumpMax);
  EXPECT_FLOAT_EQ(rb.jumpFloatTime, 0.2f);
  p->Jump(0.6f, false, false);
  EXPECT_FLOAT_EQ(rb.jumpFoce, 2.5f);
  // The fast-jump flag is cleared 0.35 s after the press, by a keyed action a new press replaces.
  const std::string key = "PlayerJump" + std::to_string(p->uid());
  auto waiting = [&key] {
    int n = 0;
    float left = 0;
    for (auto& e : GameManager::actionList())
      if (e.key == key) ++n, left = e.time;
    return std::pair{n, left};
  };
  EXPECT_EQ(waiting().first, 1);
  EXPECT_FLOAT_EQ(waiting().second, 0.35f);

  // A tap rises by 2 and falls at once; a held key reaches the largest distance, half a unit
  // more, and then hangs, rising on through its apex.
  float rises[2] = {};
  for (int held : {0, 1}) {
    Restart();
    CharacterEntity* q = StartPlayer({0, kFloorY + 0.05f});
    int frame = 0;
    q->Jump(2, true, false);
    rises[held] = Rise(q, 1.0f, [&] {
      if (held && ++frame <= 20) q->Jump(0.6f, false, false);
    });
    EXPECT_TRUE(q->rigidbodyCtrl->isStand());
  }
  EXPECT_GE(rises[0], 2.0f);
  EXPECT_GT(rises[1], rises[0] + 0.5f);
}

// The second press fixes the distance at 1.5 whatever is held; a third does nothing at all.
TEST_F(JumpTest, TheSecondJumpIsFixedAndTheThirdRefused) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  auto& rb = *p->rigidbodyCtrl;
  p->Jump(2, true, false);
  Seconds(0.3f);
  p->selfRigidbody->SetVelocity({0, -3});
  p->Jump(2, true, false);
  EXPECT_EQ(rb.jumpCount, 2);
  EXPECT_FLOAT_EQ(rb.jumpFoce, 1.5f);
  EXPECT_TRUE(rb.isJumpMax);
  EXPECT_FLOAT_EQ(rb.jumpFloatTime, 0.2f);
  EXPECT_FLOAT_EQ(rb.jumpFoceUse, 0);
  EXPECT_FALSE(rb.isFall);
  EXPECT_EQ(p->selfRigidbody->velocity(), (eng::Vec2{0, 0}));
  p->Jump(0.6f, false, false);
  EXPECT_FLOAT_EQ(rb.jumpFoce, 1.5f);

  const float foce = rb.jumpFoce, use = rb.jumpFoceUse;
  rb.isJumpMax = false;  // a third press does not even grow the distance
  p->Jump(0.6f, true, false);
  EXPECT_EQ(rb.jumpCount, 2);
  EXPECT_FLOAT_EQ(rb.jumpFoce, foce);
  EXPECT_FLOAT_EQ(rb.jumpFoceUse, use);
}

// Just after a dash (dashCold above 0.2), or during one, a first jump is a dash jump: start
// speed 40, full distance, short hang. Any jump ends the dash cooldown.
TEST_F(JumpTest, DashJumpsAndWallJumps) {
  struct Case {
    const char* what;
    float dashCold;
    bool dashing;
    bool dashJump;
  };
  const Case cases[] = {{"0.05 s after the dash", 0.25f, false, true},
                        {"0.15 s after the dash", 0.15f, false, false},
                        {"dashing", 0, true, true},
                        {"no dash", 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
    auto& rb = *p->rigidbodyCtrl;
    rb.dashCold = c.dashCold;
    rb.isDash = c.dashing;
    p->Jump(2, true, false);
    EXPECT_EQ(rb.isDashJump, c.dashJump);
    EXPECT_EQ(rb.dashCold, 0);
    EXPECT_FLOAT_EQ(rb.jumpSpeed, c.dashJump ? 40.0f : 20.0f);
    EXPECT_FLOAT_EQ(rb.jumpFoce, c.dashJump ? 2.5f : 2.0f);
    EXPECT_EQ(rb.isJumpMax, c.dashJump);
    if (c.dashJump) {
      EXPECT_FLOAT_EQ(rb.jumpFloatTime, 0.05f);
    }
  }

  // Clinging to a wall: up and away from it, 1.85 times the largest distance, turned round.
  for (bool facingRight : {true, false}) {
    SCOPED_TRACE(facingRight ? "wall on the right" : "wall on the left");
    Restart();
    CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
    auto& rb = *p->rigidbodyCtrl;
    p->Rotation(facingRight ? 270 : 90, true);
    rb.isSide = true;
    rb.jumpCount = 0;
    p->Jump(2, true, false);
    EXPECT_FLOAT_EQ(rb.jumpDir, facingRight ? 135.0f : 225.0f);
    EXPECT_FLOAT_EQ(rb.jumpFoce, 4.625f);
    EXPECT_TRUE(rb.isJumpMax && rb.isSideJump);
    EXPECT_FLOAT_EQ(rb.jumpSpeed, 40);
    EXPECT_FLOAT_EQ(rb.jumpFloatTime, 0.05f);
    EXPECT_EQ(p->transform().localScale.x > 0, !facingRight);
    EXPECT_EQ(rb.jumpCount, 1) << "the second jump stays available";
  }
}

// Asked to drop through, the character's colliders go off and its attack flags clear; on the
// one-way platform it falls through to the floor.
TEST_F(JumpTest, DroppingThroughAPlatform) {
  CharacterEntity* p = StartPlayer({0, 2});
  ASSERT_NEAR(Pos(p).y, 1, 0.05f);
  p->isAttack = p->isShot = p->isAtkReday = true;
  p->rigidbodyCtrl->floatTime = 1;
  p->Jump(0, true, true);
  for (auto& c : p->selfColliders) EXPECT_FALSE(c->IsEnabled());
  EXPECT_FALSE(p->isAttack || p->isShot || p->isAtkReday);
  EXPECT_EQ(p->rigidbodyCtrl->floatTime, 0);
  EXPECT_FALSE(p->rigidbodyCtrl->isJump) << "no rise without a force";
  Seconds(1.5f);
  EXPECT_NEAR(Pos(p).y, kFloorY, 0.05f);
  EXPECT_TRUE(p->rigidbodyCtrl->isStand());
  for (auto& c : p->selfColliders) EXPECT_TRUE(c->IsEnabled());

  // From below, the first and second jump carry it up through the platform onto it.
  int frame = 0;
  p->Jump(2, true, false);
  Rise(p, 0.45f, [&] {
    if (++frame <= 20) p->Jump(0.6f, false, false);
  });
  p->Jump(2, true, false);
  Seconds(1.5f);
  EXPECT_NEAR(Pos(p).y, 1, 0.05f);
  EXPECT_TRUE(p->rigidbodyCtrl->isStand());
}

// Up through the one-way platform (x -3 to 3, top y = 1) and down onto it: whatever the hold of
// the first jump, the moment of the second and a walk to the side, every jump that carries the
// feet up to the top lands on the platform and stays there.
TEST_F(JumpTest, JumpingUpOntoAPlatformAlwaysLands) {
  constexpr float kTop = 1;
  int onTop = 0;
  for (int hold : {0, 20})
    for (int second = 12; second <= 28; second += 4)
      for (float walk : {0.0f, 0.04f}) {
        SCOPED_TRACE("hold " + std::to_string(hold) + ", second jump at frame " + std::to_string(second) +
                     ", walking " + std::to_string(walk));
        Restart();
        CharacterEntity* p = StartPlayer({-1, kFloorY + 0.05f});
        ASSERT_NE(p, nullptr);
        p->Jump(2, true, false);
        float peak = Pos(p).y;
        for (int f = 1; f <= 90; ++f) {
          if (f <= hold) p->Jump(0.6f, false, false);
          if (f == second) p->Jump(2, true, false);
          if (walk > 0 && f < 40) p->Move(270, 0, walk, false, false, false);
          Frames(1);
          peak = std::max(peak, Pos(p).y);
        }
        if (peak < kTop - 0.1f) continue;  // it never got up to the platform
        ++onTop;
        EXPECT_NEAR(Pos(p).y, kTop, 0.05f);
        EXPECT_TRUE(p->rigidbodyCtrl->isStand());
      }
  EXPECT_EQ(onTop, 10);  // every held first jump (a tap falls short of the platform)
}

}  // namespace
}  // namespace combat_test
