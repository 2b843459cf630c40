#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/assets/scenes.hpp"
#include "engine/core/scene.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/physics/physics.hpp"
#include "tests/support/headless_world.hpp"

namespace {

/// Counts the sparks' contacts by the name of what they met.
class ContactCount : public eng::Component {
 public:
  std::map<std::string, int> byObject;
  void OnParticleHit(eng::SceneObject& other) override {
    auto* emitter = sceneObject()->Get<eng::ParticleEmitter>();
    byObject[other.name] += static_cast<int>(emitter->GetCollisionEvents(other).size());
  }
};

using EffectsDemoTest = testing_support::HeadlessWorld;

// The frames the smoke test's screenshot of "PhysicsDemo" is taken at.
constexpr int kScreenshotFrames = 560;

TEST_F(EffectsDemoTest, TheNinjaHopsOnItsEventAndSparksBounceOffTheFloor) {
  eng::Physics::SetGravity({0, -9.81f});
  eng::Physics::ReloadLayerMatrix();
  ASSERT_TRUE(eng::Scenes::LoadNow("PhysicsDemo"));
  eng::SceneObject* sparks = eng::Scene::FindByName("Sparks");
  ASSERT_NE(sparks, nullptr);
  auto* contacts = sparks->Add<ContactCount>();
  auto* emitter = sparks->Get<eng::ParticleEmitter>();
  Frames(kScreenshotFrames);

  // 9.33 s of a 0.8 s loop whose event sits at 0.4 s.
  EXPECT_EQ(log->Count("Hopper: hop"), 12);
  EXPECT_FALSE(log->HasError("AnimClip"));
  EXPECT_GT(contacts->byObject["MainTile"], 30);
  // In the frame shot: one burst rising, the one before bouncing just above the floor (y = -4).
  int nearFloor = 0;
  for (const auto& p : emitter->particles()) {
    EXPECT_GE(p.position.y, -4.0f);
    nearFloor += p.position.y < -3.0f;
  }
  EXPECT_GT(nearFloor, 10);
  eng::Vec3 crate = eng::Scene::FindByName("Crate")->transform.position();
  EXPECT_NEAR(crate.y, -3.5f, 0.05f);
}

}  // namespace
