#include <cmath>

#include "engine/assets/scenes.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/body.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace physics_test {
namespace {

class DemoSceneTest : public PhysicsTest {};

TEST_F(DemoSceneTest, TheCrateSlidesIntoTheWallAndRestsOnTheFloor) {
  ASSERT_TRUE(eng::Scenes::LoadNow("PhysicsDemo"));
  eng::SceneObject* crate = eng::Scene::FindByName("Crate");
  ASSERT_NE(crate, nullptr);
  Frames(60 * 8);
  auto* body = crate->Get<eng::Body>();
  ASSERT_NE(body, nullptr);
  eng::Vec3 p = crate->transform.position();
  // The floor's top is y = -4 and the left wall's face x = -8; the crate is one unit wide.
  EXPECT_NEAR(p.y, -3.5f, 0.05f);
  EXPECT_NEAR(p.x, -7.5f, 0.05f);
  EXPECT_LT(body->velocity().Length(), 0.01f);
  EXPECT_FALSE(body->IsAwake());
  EXPECT_EQ(log->Count("Zone: enter Crate"), 1);
  EXPECT_EQ(log->Count("Zone: exit Crate"), 1);
}

}  // namespace
}  // namespace physics_test
