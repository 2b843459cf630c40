// Target finding in the test stage: the nearest enemy in front within the box, the fall-back
// point, floors and ceilings, the temporary target and the re-aimed steps.
#include <string>

#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/skills/action_create_eft.hpp"
#include "game/skills/action_find_target.hpp"
#include "game/skills/action_placeholders.hpp"
#include "tests/game/skills/step_test_fixture.hpp"

namespace skills_test {
namespace {

class TargetFinding : public StepWorld {};

TEST_F(TargetFinding, FindTargetTakesTheNearestEnemyInFrontWithinTheBoxElseTheFallBack) {
  struct Case {
    std::string name;
    float facing;
    std::vector<eng::Vec2> slimes;  // offsets from the player
    eng::Vec2 maxRange;
    eng::Vec2 expect;  // offset of the point chosen
  };
  const Case cases[] = {
      {"nearest in front", 1, {{-2, 0}, {1, 0}, {4, 0}}, {20, 5}, {1, 0}},
      {"equal distance: the earlier", 1, {{2, 1}, {2, -1}}, {20, 5}, {2, 1}},
      {"behind is never chosen", 1, {{-0.5f, 0}}, {20, 5}, {3, 1}},
      {"too high for the box: fall-back", 1, {{2, 6}}, {20, 5}, {3, 1}},
      {"too far for the box: fall-back", 1, {{8, 0}}, {5, 5}, {3, 1}},
      {"facing left: fall-back mirrored", -1, {{4, 0}}, {20, 5}, {-3, 1}},
      {"zero box: fall-back", 1, {{2, 0}}, {0, 0}, {3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Stage(0, std::vector<float>(c.slimes.size(), 10.0f));
    player->transform().SetLocalScale({c.facing, player->transform().localScale.y, player->transform().localScale.z});
    const eng::Vec3 at = Pos(player);
    for (std::size_t i = 0; i < c.slimes.size(); ++i) slimes[i]->transform().SetPosition(at + eng::Vec3(c.slimes[i]));
    const eng::Vec3 p = ActionFindTarget::FindTarget(*player, c.maxRange, {3, 1});
    EXPECT_NEAR(p.x, at.x + c.expect.x, 1e-4f);
    EXPECT_NEAR(p.y, at.y + c.expect.y, 1e-4f);
    if (c.name.find("fall-back") != std::string::npos) {
      EXPECT_EQ(p.z, 0);
    }
  }
  // Found flag: an enemy standing exactly at the world origin is found, not taken for none.
  Restart();
  Stage(-3, {0});
  slimes[0]->transform().SetPosition({0, 0, 0});
  player->transform().SetPosition({-3, 0, 0});
  EXPECT_EQ(ActionFindTarget::FindTarget(*player, {20, 5}, {3, 1}), (eng::Vec3{0, 0, 0}));
}

// The stage's ground is tagged "Ground", so a strip tagged "Floor" is laid on it (top y -4).
// The platform (top y 1) above a point at y 0 is nearer than that floor; below it, the floor
// wins; with nothing on the line the point comes back as it was.
TEST_F(TargetFinding, FindFloorTakesTheNearestFloorOrPlatformOnTheVerticalAndFindCeilingTheFirstAbove) {
  Stage(-6, {});
  Block("Floor", -11, 40, -5);
  Frames(1);
  EXPECT_NEAR(ActionFindTarget::FindFloor({0, 0, 5}).y, 1, 1e-3f);
  EXPECT_EQ(ActionFindTarget::FindFloor({0, 0, 5}).z, 0);
  EXPECT_NEAR(ActionFindTarget::FindFloor({0, -3, 0}).y, -4, 1e-3f);
  EXPECT_NEAR(ActionFindTarget::FindFloor({-10, 5, 0}).y, -4, 1e-3f) << "from above the ceiling too";
  EXPECT_EQ(ActionFindTarget::FindFloor({-500, 3, 7}), (eng::Vec3{-500, 3, 7}));
  EXPECT_NEAR(ActionFindTarget::FindCeiling({0, -3, 0}).y, 0, 1e-3f) << "the platform's underside";
  EXPECT_EQ(ActionFindTarget::FindCeiling({-500, 3, 0}), (eng::Vec3{-500, 23, 0}));
}

// With isFindFloor the point drops to the floor, a temporary target stands there for 1 s and
// the other steps on the object aim at it; without it nothing changes.
TEST_F(TargetFinding, PlayPutsATemporaryTargetOnTheFloorAndReAimsTheSteps) {
  Stage(-6, {-2});
  Block("Floor", -11, 40, -5);
  Frames(1);
  for (bool isFindFloor : {true, false}) {
    SCOPED_TRACE(isFindFloor);
    ActionSequence* seq = Runner("Skill_Aim");
    Step<ActionFindTarget>(seq, [&](ActionFindTarget& f) {
      f.isFindFloor = isFindFloor;
      f.maxRange = {10, 3};
      f.defPos = {5, 0};
    });
    ActionCreateEFT* eft = Step<ActionCreateEFT>(seq, [](ActionCreateEFT& e) { e.isTarget = false; });
    Step<ActionTrail>(seq);
    seq->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
    EXPECT_EQ(seq->index, 1) << "advanced to the spawner, which waits for its tick";
    eng::SceneObject* temp = eng::Scene::FindByName("ActionFindTarget|Skill_Aim");
    if (!isFindFloor) {
      EXPECT_EQ(temp, nullptr);
      EXPECT_TRUE(eft->targets.empty());
      continue;
    }
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->layer, 11);
    ASSERT_NE(temp->Get<eng::BoxCollider>(), nullptr);
    EXPECT_FLOAT_EQ(temp->Get<eng::BoxCollider>()->size.x, 0.01f);
    EXPECT_NEAR(temp->transform.position().x, Pos(slimes[0]).x, 1e-3f);
    EXPECT_NEAR(temp->transform.position().y, kFloorY, 1e-3f);
    ASSERT_EQ(eft->targets.size(), 1u);
    EXPECT_EQ(eft->targets[0].Get(), temp);
    eng::Ref<eng::SceneObject> ref(temp);
    Seconds(0.9f);
    EXPECT_TRUE(ref.IsAlive());
    Seconds(0.2f);
    EXPECT_FALSE(ref.IsAlive());
    seq->End();
  }
}

}  // namespace
}  // namespace skills_test
