// The platformer physics in the test stage: landing, the landing lag, falling off a ledge, wall
// cling, the jump's rise, gravity scales and the stuck check.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "engine/physics/body.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/render/tile_map.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace combat_test {
namespace {

class PhysicsTest : public TestStageWorld {
 protected:
  /// The states a character shows over `seconds`, sampled at every fixed step.
  std::set<std::string> StatesOver(CharacterEntity* c, float seconds) {
    auto seen = std::make_shared<std::set<std::string>>();
    eng::Ref<CharacterEntity> ref(c);
    auto on = std::make_shared<bool>(true);
    EachStep([seen, ref, on] {
      if (*on && ref.IsAlive()) seen->insert(ref->state());
    });
    Seconds(seconds);
    *on = false;
    return *seen;
  }
  static float Gravity(const CharacterEntity* c) { return c->selfRigidbody->gravityScale; }
};

TEST_F(PhysicsTest, DroppedCharactersLandAndStand) {
  struct Case {
    const char* name;
    eng::Vec3 drop;
    float floorY;
  };
  const Case cases[] = {
      {"PlayerChar", {-4.5f, -1}, kFloorY}, {"Enemy_Slime", {-5.5f, 0}, kFloorY},
      {"Enemy_Archer", {8.5f, 2}, kLedgeY}, {"Enemy_Slime", {0.5f, 3}, 1},  // onto the one-way platform from above
      {"Enemy_Slime", {-8.5f, 2}, 0},  // onto the brick pillar's top, which is ground
  };
  std::vector<TestStageSpawn> spawns;
  for (const Case& c : cases) spawns.push_back(At(c.name, c.drop, c.name[0] == 'P' ? "Team1" : "Team2"));
  Start(spawns);
  Seconds(2);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string(cases[i].name) + " onto y " + std::to_string(cases[i].floorY));
    CharacterEntity* c = Char(i);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(Pos(c).y, cases[i].floorY, 0.05f);
    EXPECT_FLOAT_EQ(Pos(c).x, cases[i].drop.x);
    EXPECT_TRUE(c->rigidbodyCtrl->isStand());
    EXPECT_FALSE(c->rigidbodyCtrl->isFall);
    EXPECT_EQ(c->state(), "Stand");
    EXPECT_FLOAT_EQ(Gravity(c), 5);
    EXPECT_NEAR(c->selfRigidbody->velocity().y, 0, 0.05f);
    EXPECT_EQ(c->rigidbodyCtrl->totalFloatTime, 0);
  }
}

// Falling onto the one-way platform (x -3 to 3, top y = 1) from any height, at any fall speed
// and drifting sideways, a character lands on it and stays there; none drops through.
TEST_F(PhysicsTest, EveryLandingOnAOneWayPlatformHolds) {
  constexpr float kPlatformY = 1;
  int landings = 0;
  for (const char* name : {"PlayerChar", "Enemy_Slime"})
    for (float height : {0.15f, 1.3f, 3.2f})  // the ceiling is at y = 6
      for (float fallSpeed : {0.0f, 17.0f, 31.0f})
        for (float drift : {0.0f, 1.7f}) {
          SCOPED_TRACE(std::string(name) + " from " + std::to_string(height) + " at " + std::to_string(fallSpeed) +
                       " drifting " + std::to_string(drift));
          Restart();
          const float x = -1.3f + 0.37f * static_cast<float>(landings % 5);
          Start({At(name, {x, kPlatformY + height}, name[0] == 'P' ? "Team1" : "Team2")});
          CharacterEntity* c = Char(0);
          ASSERT_NE(c, nullptr);
          c->selfRigidbody->SetVelocity({0, -fallSpeed});
          EachStep([drift, ref = eng::Ref<CharacterEntity>(c)] {
            if (CharacterEntity* ch = ref.Get(); ch && drift > 0 && !ch->rigidbodyCtrl->isStand())
              ch->Move(270, 0, drift * eng::Clock::fixedDelta, true, true, false);
          });
          Seconds(1.5f);
          ++landings;
          EXPECT_NEAR(Pos(c).y, kPlatformY, 0.05f);
          EXPECT_TRUE(c->rigidbodyCtrl->isStand());
        }
}

// Only the player shows "Fall", from the third airborne step on, and only a long fall earns it
// the 0.2 s landing lag.
TEST_F(PhysicsTest, FallStateAndLandingLag) {
  struct Case {
    const char* name = "";
    float dropHeight = 0;
    bool fallState = false;
    bool landingLag = false;
  };
  const Case cases[] = {
      {.name = "PlayerChar", .dropHeight = 1, .fallState = true, .landingLag = false},  // about 0.2 s in the air
      {.name = "PlayerChar", .dropHeight = 8, .fallState = true, .landingLag = true},   // about 0.57 s
      {.name = "Enemy_Slime", .dropHeight = 8, .fallState = false, .landingLag = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.dropHeight));
    Restart();
    Start({At(c.name, {4.5f, kFloorY + c.dropHeight}, c.name[0] == 'P' ? "Team1" : "Team2")});
    CharacterEntity* ch = Char(0);
    ASSERT_NE(ch, nullptr);
    auto seen = StatesOver(ch, 1.2f);
    EXPECT_EQ(seen.count("Fall") == 1, c.fallState);
    EXPECT_EQ(seen.count("Jump_Stand") == 1, c.landingLag);
    EXPECT_EQ(ch->state(), "Stand");
  }
}

TEST_F(PhysicsTest, FallStateFromTheThirdAirborneStep) {
  Start({Player({2.5f, 3})});
  CharacterEntity* p = Char(0);
  ASSERT_NE(p, nullptr);
  // The first frame's fixed step already ran; two more steps stay out of "Fall".
  auto states = std::make_shared<std::vector<std::string>>();
  eng::Ref<CharacterEntity> ref(p);
  EachStep([states, ref] {
    if (ref.IsAlive()) states->push_back(ref->state());
  });
  Seconds(0.1f);
  ASSERT_GE(states->size(), 3u);
  EXPECT_NE((*states)[0], "Fall");
  EXPECT_NE((*states)[1], "Fall");
  EXPECT_EQ((*states)[2], "Fall");
}

TEST_F(PhysicsTest, WalkingOffALedgeFallsToTheFloorBelow) {
  Start({Player({8.5f, kLedgeY + 0.05f})});
  CharacterEntity* p = Char(0);
  ASSERT_NE(p, nullptr);
  Seconds(0.5f);
  ASSERT_TRUE(p->rigidbodyCtrl->isStand());
  auto walking = std::make_shared<bool>(true);
  auto peakJumpCount = std::make_shared<int>(0);
  eng::Ref<CharacterEntity> ref(p);
  EachStep([walking, peakJumpCount, ref] {
    CharacterEntity* c = ref.Get();
    if (!c || !*walking) return;
    c->Move(90, 0, 0.25f, false, false, false);
    *peakJumpCount = std::max(*peakJumpCount, c->rigidbodyCtrl->jumpCount);
    // Stop once it has come down on the floor.
    if (c->transform().position().y < kFloorY + 0.1f && c->rigidbodyCtrl->isStand()) *walking = false;
  });
  Seconds(4);
  EXPECT_FALSE(*walking);
  EXPECT_LT(Pos(p).x, kLedgeLeft);
  EXPECT_NEAR(Pos(p).y, kFloorY, 0.05f);
  EXPECT_TRUE(p->rigidbodyCtrl->isStand());
  EXPECT_EQ(*peakJumpCount, 1);  // off the ledge for 0.15 s: only the second jump was left
  EXPECT_EQ(p->rigidbodyCtrl->jumpCount, 0);
  EXPECT_EQ(p->rigidbodyCtrl->dropTime, 0);
}

TEST_F(PhysicsTest, AMonsterStopsAtTheLedgeUnlessItMayStepOff) {
  for (bool isStep : {true, false}) {
    SCOPED_TRACE(isStep ? "isStep" : "steps off");
    Restart();
    Start({At("Enemy_Slime", {8.5f, kLedgeY + 0.05f})});
    CharacterEntity* s = Char(0);
    ASSERT_NE(s, nullptr);
    s->isStep = isStep;
    Seconds(0.3f);
    EachStep([ref = eng::Ref<CharacterEntity>(s)] {
      if (CharacterEntity* c = ref.Get(); c && c->rigidbodyCtrl->isStand()) c->Move(90, 0, 0, false, false, false);
    });
    Seconds(6);
    if (isStep) {
      EXPECT_GT(Pos(s).x, kLedgeLeft);
      EXPECT_NEAR(Pos(s).y, kLedgeY, 0.05f);
    } else {
      EXPECT_LT(Pos(s).x, kLedgeLeft);
      EXPECT_NEAR(Pos(s).y, kFloorY, 0.05f);
    }
    EXPECT_LT(s->transform().localScale.x, 0);  // it turned to face its walk
  }
}

TEST_F(PhysicsTest, AirborneAgainstAWallTheCharacterClingsAndSlides) {
  // The pillar's right face is at x = -8; the player faces it from the right.
  Start({Player({-7.6f, -1})});
  CharacterEntity* p = Char(0);
  ASSERT_NE(p, nullptr);
  p->Rotation(90, true);
  Seconds(0.2f);
  auto& rb = *p->rigidbodyCtrl;
  EXPECT_TRUE(rb.isSide);
  EXPECT_EQ(p->state(), "Side");
  EXPECT_FLOAT_EQ(Gravity(p), 0.5f);
  EXPECT_EQ(rb.jumpCount, 0);
  // No pushing into the wall while clinging; pushing away is allowed.
  EXPECT_FALSE(p->Move(90, 0, 0.1f, false, false, false));
  EXPECT_TRUE(p->Move(270, 0, 0.01f, true, false, false));
  Seconds(3);
  EXPECT_TRUE(rb.isStand());
  EXPECT_FALSE(rb.isSide);
  EXPECT_NEAR(Pos(p).y, kFloorY, 0.05f);
}

// The rise of a jump once it has been started (starting it is the jump action's work).
TEST_F(PhysicsTest, JumpRiseIntegration) {
  struct Case {
    const char* what;
    float foce;
    float floatTime;
    float minRise, maxRise;
  };
  const Case cases[] = {
      {"tapped", 2.0f, 0, 2.0f, 2.2f},    // ends as the apex begins: no hang
      {"held", 2.5f, 0.2f, 3.0f, 3.55f},  // 2.5, plus the decelerating apex while it hangs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Start({Player({2.5f, kFloorY + 0.05f})});
    CharacterEntity* p = Char(0);
    ASSERT_NE(p, nullptr);
    Seconds(0.4f);
    auto& rb = *p->rigidbodyCtrl;
    rb.isJump = true;
    rb.jumpFast = true;
    rb.isFall = false;
    rb.jumpFoce = c.foce;
    rb.jumpFoceUse = 0;
    rb.jumpSpeed = 20;
    rb.jumpFloatTime = c.floatTime;
    rb.jumpDir = 180;
    auto peak = std::make_shared<float>(-100.0f);
    EachStep([peak, ref = eng::Ref<CharacterEntity>(p)] {
      if (ref.IsAlive()) *peak = std::max(*peak, ref->transform().position().y);
    });
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(Gravity(p), 0);  // no gravity while the jump rises
    Seconds(2);
    EXPECT_GE(*peak - kFloorY, c.minRise);
    EXPECT_LE(*peak - kFloorY, c.maxRise);
    EXPECT_FALSE(rb.isJump);
    EXPECT_TRUE(rb.isStand());
    EXPECT_NEAR(Pos(p).y, kFloorY, 0.05f);
  }
}

// A ceiling ends a fast jump at once; a slower one (pressed longer ago) keeps counting its
// distance while it hangs under the ceiling.
TEST_F(PhysicsTest, ACeilingEndsOnlyAFastJumpAtOnce) {
  for (bool fast : {true, false}) {
    SCOPED_TRACE(fast ? "fast" : "slow");
    Restart();
    Block("Ground", 1, 3, -1);    // a ceiling from y = -1 up, over x 1 to 4
    Start({Player({2.5f, -3})});  // in the air, its head a quarter unit under the ceiling
    CharacterEntity* p = Char(0);
    ASSERT_NE(p, nullptr);
    auto& rb = *p->rigidbodyCtrl;
    rb.isJump = true;
    rb.jumpFast = fast;
    rb.isFall = false;
    rb.jumpFoce = 2.5f;
    rb.jumpFoceUse = 0;
    rb.jumpSpeed = 20;
    rb.jumpFloatTime = 0.2f;
    struct Step {
      bool isJump;
      float used, top;
    };
    auto steps = std::make_shared<std::vector<Step>>();
    EachStep([steps, ref = eng::Ref<CharacterEntity>(p)] {
      if (CharacterEntity* c = ref.Get())
        steps->push_back(
            {c->rigidbodyCtrl->isJump, c->rigidbodyCtrl->jumpFoceUse, c->transform().position().y + c->selfSize.y});
    });
    Seconds(0.3f);
    ASSERT_GE(steps->size(), 5u);
    if (fast) {
      EXPECT_FALSE((*steps)[0].isJump);
    } else {
      for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE((*steps)[i].isJump) << i;
        if (i > 0) {
          EXPECT_GT((*steps)[i].used, (*steps)[i - 1].used) << i;
        }
      }
    }
    for (const Step& s : *steps) EXPECT_LT(s.top, -1.0f + 0.05f);  // never into the ceiling
  }
}

TEST_F(PhysicsTest, ADeadFlyerFallsUnlessItsRowKeepsItUp) {
  for (int eid : {1, 18}) {
    SCOPED_TRACE("eid " + std::to_string(eid));
    Restart();
    Start({At("Enemy_Bat", {4.5f, 2})});
    CharacterEntity* bat = Char(0);
    ASSERT_NE(bat, nullptr);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Gravity(bat), 0);
    EXPECT_NEAR(Pos(bat).y, 2, 1e-4f);  // a living flyer hangs where it is
    bat->eid = eid;
    bat->entityData->battleDatas.hp = 0;
    bat->Death(nullptr);
    Seconds(1.5f);
    if (eid == 18) {
      EXPECT_FLOAT_EQ(Gravity(bat), 0);
      EXPECT_NEAR(Pos(bat).y, 2, 0.05f);
    } else {
      EXPECT_FLOAT_EQ(Gravity(bat), 20);
      EXPECT_NEAR(Pos(bat).y, kFloorY, 0.05f);
    }
  }
}

TEST_F(PhysicsTest, LandingDuringADropAttackStateChangesNothing) {
  Start({Player({2.5f, kFloorY + 0.05f})});
  CharacterEntity* p = Char(0);
  ASSERT_NE(p, nullptr);
  Seconds(0.3f);
  auto& rb = *p->rigidbodyCtrl;
  p->SetState("DropAttack");
  rb.isJumpMax = true;
  rb.jumpFoce = 1.5f;
  p->isAttack = true;
  rb.SetStand();
  EXPECT_EQ(p->state(), "DropAttack");
  EXPECT_TRUE(rb.isJumpMax);
  EXPECT_FLOAT_EQ(rb.jumpFoce, 1.5f);
  EXPECT_TRUE(p->isAttack);
}

// ---------------------------------------------------------------------------------------------
// The stuck check.

TEST_F(PhysicsTest, InsideTheMainTerrainByCountingCrossings) {
  Start({Player({-4.5f, kFloorY + 0.05f})});
  CharacterEntity* p = Char(0);
  ASSERT_NE(p, nullptr);
  struct Case {
    eng::Vec3 start, dir;
    bool inside;
  };
  const Case cases[] = {
      {{3.005f, -5.5f}, {1, 0}, false},  // on a whole-number x: never inside
      {{3.5f, -5.5f}, {1, 0}, true},     // in the floor: leaves it once to the right
      {{3.5f, -5.5f}, {0, 1}, true},     // up: the floor's top, then in and out of the ceiling
      {{3.5f, -2.0f}, {1, 0}, false},    // in the air: into the ledge and out of the far side
      {{3.5f, -2.0f}, {0, -1}, false},   // in the air: through the floor
      {{8.5f, -2.5f}, {-1, 0}, true},    // in the ledge: out of it, then through the left wall
      {{-8.5f, -2.0f}, {-1, 0}, false},  // in the pillar, which is not the main terrain
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from (" + std::to_string(c.start.x) + ", " + std::to_string(c.start.y) + ") toward (" +
                 std::to_string(c.dir.x) + ", " + std::to_string(c.dir.y) + ")");
    EXPECT_EQ(p->rigidbodyCtrl->DebugCanMove(c.start, c.dir), c.inside);
  }
}

// A fine comb of walls along one line is walked crossing by crossing, and the walk has an end.
TEST_F(PhysicsTest, TheCrossingWalkEndsOnAFineComb) {
  Start({Player({-4.5f, kFloorY + 0.05f})});
  CharacterEntity* p = Char(0);
  ASSERT_NE(p, nullptr);
  eng::SceneObject* parent = eng::SceneObject::Create("Comb Main(Physics)");
  eng::SceneObject* comb = eng::SceneObject::Create("CombMain", parent);
  comb->tag = "Ground";
  auto* map = comb->Add<eng::TileMap>();
  map->origin = {20, 100};
  std::string row;
  for (int i = 0; i < 300; ++i) row += "#.";
  map->rows = {row};
  map->palette.entries = {{'#', 0}};
  comb->Add<eng::TileMapCollider>();
  EXPECT_FALSE(p->rigidbodyCtrl->DebugCanMove({10.5f, 100.5f}, {1, 0, 0}));
}

// Placed inside the terrain, the player is found twice in a row and warped back to where it
// last stood safely; on a whole-number x the check never answers inside.
TEST_F(PhysicsTest, APlayerInsideTheTerrainGetsOut) {
  for (float x : {8.5f, 8.0f}) {
    SCOPED_TRACE("x " + std::to_string(x));
    Restart();
    Start({Player({x, kLedgeY + 0.05f})});
    CharacterEntity* p = Char(0);
    ASSERT_NE(p, nullptr);
    Seconds(1);
    auto& rb = *p->rigidbodyCtrl;
    ASSERT_TRUE(rb.isStand());
    const eng::Vec3 safe = rb.lastStandPos;
    EXPECT_NEAR(safe.y, kLedgeY, 0.05f);
    p->transform().SetPosition({x, -2.5f, 0});  // inside the ledge
    Seconds(1.5f);
    if (x == 8.0f) {
      EXPECT_LT(Pos(p).y, kFloorY);
      EXPECT_FALSE(rb.isRedayWarp);
    } else {
      EXPECT_FLOAT_EQ(Pos(p).x, safe.x);
      EXPECT_NEAR(Pos(p).y, kLedgeY, 0.05f);
      EXPECT_TRUE(rb.isStand());
    }
  }
}

}  // namespace
}  // namespace combat_test
