/*
 * Runs particle emitters in a headless world and compares their contacts, counts and velocities
 * with numbers worked out by hand. The collision tests place static boxes, set up a downward
 * burst, start it and step frames; the emitter then calls the hit hook of a log on its own object,
 * which asks the emitter for the contact details. Other tests cover scale, activation and
 * emission, and the last checks a value type without a world.
 */
#include "engine/particles/particle_emitter.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "tests/support/headless_world.hpp"

namespace {

/// Keeps what the emitter's hit calls hand it.
class HitLog : public eng::Component {
 public:
  struct Hit {
    std::string other;
    std::vector<eng::ParticleCollisionEvent> events;
  };
  std::vector<Hit> hits;
  void OnParticleHit(eng::SceneObject& other) override {
    hits.push_back({other.name, sceneObject()->Get<eng::ParticleEmitter>()->GetCollisionEvents(other)});
  }
  // Counts contacts, not hook calls: one call can carry several events with the same object.
  int EventsWith(const std::string& name, bool trigger) const {
    int n = 0;
    for (auto& h : hits)
      if (h.other == name)
        for (auto& e : h.events) n += e.isTrigger == trigger;
    return n;
  }
};

class ParticleEmitterTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    eng::Physics::SetGravity({0, -9.81f});
    eng::Physics::ReloadLayerMatrix();
  }

  static eng::SceneObject* StaticBox(const std::string& name, eng::Vec3 at, eng::Vec2 size, bool trigger = false,
                                     int layer = 0) {
    auto* o = eng::SceneObject::Create(name);
    o->layer = layer;
    o->transform.SetLocalPosition(at);
    auto* box = o->Add<eng::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
  }

  /// A burst of `count` particles shot straight down from (0, 2), no gravity, colliding.
  eng::ParticleEmitter* DownwardBurst(int count, int seed) {
    auto* o = eng::SceneObject::Create("Sparks");
    o->transform.SetLocalPosition({0, 2, 0});
    // Half a turn about z points the cone's up straight down.
    o->transform.SetLocalEulerAngles({0, 0, 180});
    log_ = o->Add<HitLog>();
    auto* e = o->Add<eng::ParticleEmitter>();
    e->playOnEnable = false;
    e->loop = false;
    e->duration = 1;
    e->rateOverTime = 0;
    // Emits exactly `count` particles at time 0, once; with a rate of 0 nothing else is added.
    e->bursts = {{0, count, count, 1, 0}};
    e->startSpeed = 5;
    e->startLifetime = 3;
    // A seed of 0 draws on the game's random source instead of fixing the run.
    e->randomSeed = seed;
    e->simulationSpace = eng::SimulationSpace::World;
    e->shape.type = eng::ParticleShape::Type::Cone;
    e->shape.angle = 30;
    e->collision.enabled = true;
    e->collision.bounce = 1;
    return e;
  }

  // Log of the latest DownwardBurst, on the same object as its emitter, so it must not be read
  // once that object is destroyed.
  HitLog* log_ = nullptr;
};

TEST_F(ParticleEmitterTest, ABurstBouncesOffTheFloorAndReportsEachContact) {
  StaticBox("Floor", {0, -1, 0}, {20, 1});  // top face at y = -0.5
  eng::Physics::SyncTransforms();
  auto* e = DownwardBurst(20, 7);
  e->Play();
  // The fall is 2.5 units at speed 5: 0.5 s straight down, about 0.58 s at 30 degrees off. 40
  // frames are 0.67 s, enough for the whole burst to land once.
  Frames(40);
  ASSERT_FALSE(log_->hits.empty());
  EXPECT_EQ(log_->EventsWith("Floor", false), 20);  // each particle once: bounce 1 sends it back up
  for (auto& h : log_->hits)
    for (auto& ev : h.events) {
      EXPECT_NEAR(ev.intersection.y, -0.5f, 1e-3f);
      EXPECT_NEAR(ev.normal.y, 1, 1e-4f);
      EXPECT_LT(ev.velocity.y, 0);  // the velocity it arrived with
    }
  for (const auto& p : e->particles()) {
    EXPECT_GT(p.velocity.y, 0);
    EXPECT_GT(p.position.y, -0.5f);
  }
}

TEST_F(ParticleEmitterTest, AFixedSeedRepeatsEveryContactAndAnotherSeedDoesNot) {
  StaticBox("Floor", {0, -1, 0}, {20, 1});
  eng::Physics::SyncTransforms();
  auto run = [&](int seed) {
    auto* e = DownwardBurst(12, seed);
    e->Play();
    Frames(45);
    std::vector<float> xs;
    for (auto& h : log_->hits)
      for (auto& ev : h.events) xs.push_back(ev.intersection.x);
    // The contacts are already copied into xs, since the log goes with the object.
    eng::DestroyNow(e->sceneObject());
    return xs;
  };
  auto first = run(42);
  // Without this, two empty lists would compare equal below.
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(run(42), first);
  EXPECT_NE(run(43), first);

  // Seeded from the game's random source, a run repeats under the same game seed.
  auto fromGameSeed = [&] {
    eng::Random::Seed(5);
    return run(0);
  };
  EXPECT_EQ(fromGameSeed(), fromGameSeed());
}

TEST_F(ParticleEmitterTest, TheLayerMaskFiltersCollidersAndTriggersAreReportedWithoutABounce) {
  StaticBox("Floor", {0, -1, 0}, {20, 1}, false, 10);
  StaticBox("Zone", {0, 0.5f, 0}, {20, 1}, true);
  eng::Physics::SyncTransforms();
  auto* e = DownwardBurst(5, 3);
  // Clears just bit 10, the floor's layer; Zone on layer 0 is still met.
  e->collision.layerMask = ~(1u << 10);
  e->Play();
  // After 1 s even a particle 30 degrees off has dropped 4.33 units, to about y = -2.33, below the
  // floor's underside at -1.5.
  Frames(60);
  EXPECT_EQ(log_->EventsWith("Zone", true), 5);
  EXPECT_EQ(log_->EventsWith("Floor", false), 0);
  for (const auto& p : e->particles()) EXPECT_LT(p.position.y, -1.5f);  // through the masked floor
}

TEST_F(ParticleEmitterTest, ScaleIsHierarchicalAndANegativeXMirrorsTheEmission) {
  auto* parent = eng::SceneObject::Create("Launcher");
  parent->transform.SetLocalScale({-2, 2, 1});
  auto* o = eng::SceneObject::Create("Trail", parent);
  o->transform.SetLocalEulerAngles({0, 0, -90});  // the cone's up turns to +x
  auto* e = o->Add<eng::ParticleEmitter>();
  e->simulationSpace = eng::SimulationSpace::World;
  e->shape.type = eng::ParticleShape::Type::Point;
  e->startSpeed = 3;
  e->startSize = 0.5f;
  e->gravityModifier = 0;
  // Emit works without Play, and no frame is run, so the velocity read below is the starting one:
  // 3 along +x times the parent's -2 is -6. The size ignores the sign of the scale: 0.5 x 2 = 1.
  e->Emit(1);
  ASSERT_EQ(e->particleCount(), 1);
  const auto& p = e->particles()[0];
  EXPECT_NEAR(p.velocity.x, -6, 1e-4f);  // twice as fast, towards -x
  EXPECT_NEAR(p.velocity.y, 0, 1e-4f);
  EXPECT_NEAR(p.size, 1, 1e-5f);
}

TEST_F(ParticleEmitterTest, PlaysOnEnableRestartsOnReactivationAndClearsOnDeactivation) {
  auto* root = eng::SceneObject::Create("Effect");
  auto* e = root->Add<eng::ParticleEmitter>();
  e->loop = false;
  e->duration = 0.2f;
  e->startLifetime = 0.1f;
  e->rateOverTime = 50;
  auto* child = eng::SceneObject::Create("Smoke", root)->Add<eng::ParticleEmitter>();
  child->loop = false;
  child->duration = 0.2f;
  child->startLifetime = 2;
  child->rateOverTime = 50;
  EXPECT_TRUE(e->IsPlaying());
  Frames(30);  // 0.5 s: the root's particles are gone, the child's still fly
  // The argument chooses whether children count. The root emits until 0.2 s and its last particle
  // dies near 0.3 s, while the child's live for 2 s.
  EXPECT_FALSE(e->IsAlive(false));
  EXPECT_TRUE(e->IsAlive(true));
  EXPECT_GT(child->particleCount(), 0);

  root->SetActive(false);
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_FALSE(e->IsAlive(true));
  root->SetActive(true);
  EXPECT_TRUE(e->IsPlaying());
  EXPECT_TRUE(child->IsPlaying());
  EXPECT_EQ(e->time(), 0);
}

TEST_F(ParticleEmitterTest, EmitsAtItsRateAndBurstsAndDrawsTwoTrianglesEach) {
  eng::SceneObject::Create("Main Camera")->Add<eng::Camera>();
  auto* e = eng::SceneObject::Create("Fountain")->Add<eng::ParticleEmitter>();
  e->rateOverTime = 10;
  // Three particles at 0.5 s and three more 0.1 s later. In 1 s that is 6, plus 10 from the rate:
  // 16 particles, 32 triangles.
  e->bursts = {{0.5f, 3, 3, 2, 0.1f}};
  e->duration = 2;
  Frames(10, 0.1f);  // 1 s
  EXPECT_EQ(e->particleCount(), 10 + 6);
  EXPECT_EQ(renderer.trianglesThisFrame, 2 * e->particleCount());
}

TEST(MinMaxValueTest, SettingTheConstantKeepsTheMode) {
  auto v = eng::MinMaxValue::Between(1, 3);
  // Replaces the upper bound alone: halfway from 1 to 6 is 3.5.
  v.SetConstant(6);
  EXPECT_EQ(v.mode(), eng::MinMaxValue::Mode::TwoConstants);
  EXPECT_EQ(v.constantMin(), 1);
  EXPECT_EQ(v.constant(), 6);
  EXPECT_EQ(v.Evaluate(0.5f, 0), 3.5f);
  auto c = eng::MinMaxValue::FromCurve(eng::AnimCurve::Linear(0, 0, 1, 1), 2);
  // In curve mode the constant is the curve's multiplier: 0.5 on the line times 4 gives 2, where
  // the old 2 would give 1.
  c.SetConstant(4);
  EXPECT_EQ(c.mode(), eng::MinMaxValue::Mode::Curve);
  EXPECT_EQ(c.Evaluate(0, 0.5f), 2);
}

}  // namespace
