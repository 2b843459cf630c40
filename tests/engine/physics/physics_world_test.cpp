/*
 * Checks that bodies and colliders cannot be changed while Box2D is stepping, though queries can
 * still run. A contact listener runs the forbidden calls from within the step, and the test then
 * repeats one of them after the step, where it must succeed.
 */
#include "engine/physics/physics_world.hpp"

#include <functional>

#include "engine/core/assert.hpp"
#include "engine/core/scene_object.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace physics_test {
namespace {

using Names = std::vector<std::string>;

// Runs `inside` from Box2D's own contact callback, in the middle of the step.
struct DuringStep : b2ContactListener {
  std::function<void()> inside;
  int calls = 0;
  void BeginContact(b2Contact*) override {
    // The count goes up on every begin, but `inside` runs on the first only.
    if (calls++ == 0) inside();
  }
};

class PhysicsWorldTest : public PhysicsTest {
 protected:
  void TearDown() override {
    // The listener is a local of the test, and a failed ASSERT_EQ returns before the test detaches
    // it, so the world would keep a dangling pointer.
    eng::PhysicsWorld::Get().world().SetContactListener(nullptr);
    PhysicsTest::TearDown();
  }
};

TEST_F(PhysicsWorldTest, ChangingBodiesOrCollidersInsideTheStepAsserts) {
  eng::ScopedThrowingAsserts throwing;
  Box("Floor", {0, 0, 0}, {4, 1});
  // The floor's top is at y = 0.5, so this box's centre lies on it and the first step begins a
  // contact.
  BodyBox("Mover", {0, 0.5f, 0});
  // Far from the floor, which spans x -2..2, so it adds no second contact.
  auto* spare = BodyBox("Spare", {20, 0, 0});
  auto* spareBody = spare->Get<eng::Body>();
  auto* spareBox = spare->Get<eng::BoxCollider>();
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"add a body", [] { eng::SceneObject::Create("New")->Add<eng::Body>(); }},
      {"add a collider", [] { eng::SceneObject::Create("New")->Add<eng::BoxCollider>(); }},
      {"disable a body", [&] { spareBody->SetEnabled(false); }},
      {"disable a collider", [&] { spareBox->SetEnabled(false); }},
      {"reshape a collider", [&] { spareBox->MarkShapeChanged(); }},
      {"step again", [] { eng::Physics::Simulate(0.02f); }},
  };
  DuringStep listener;
  listener.inside = [&] {
    // EXPECT_THROW catches each exception here, so none unwinds through Box2D's step.
    for (const auto& c : changes) EXPECT_THROW(c.change(), eng::AssertionFailure) << c.what;
    EXPECT_NO_THROW(eng::Physics::OverlapPoint({0, 0}));  // queries are fine in there
  };
  eng::PhysicsWorld::Get().world().SetContactListener(&listener);
  Step();
  ASSERT_EQ(listener.calls, 1);
  // Events still come after the step, where hooks may change anything.
  EXPECT_EQ(Heard("Mover", "contact"), Names{"Floor"});
  eng::PhysicsWorld::Get().world().SetContactListener(nullptr);
  EXPECT_NO_THROW(spareBox->MarkShapeChanged());
  EXPECT_NO_THROW(Step());
}

}  // namespace
}  // namespace physics_test
