// A frame of particle work at the scale of a busy fight: many emitters, collisions on.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/null/null_renderer.hpp"

namespace {

// `emitters` fountains of 100 live particles each over a floor, advanced (and drawn) per frame.
void BM_ParticleFrame(benchmark::State& state) {
  // Each argument pair runs this function again, so the scene is reset on entry and again at the
  // end, after the emitter pointers have been read for the last time.
  eng::Scene::ResetAll();
  eng::Random::Seed(1);
  eng::Physics::SetGravity({0, -9.81f});
  auto* floor = eng::SceneObject::Create("Floor")->Add<eng::BoxCollider>();
  floor->size = {200, 1};
  eng::SceneObject::Create("Main Camera")->Add<eng::Camera>();
  // No physics step runs in this benchmark, so the floor's transform is synchronised explicitly
  // before the emitters advance.
  eng::Physics::SyncTransforms();
  const bool collide = state.range(1) != 0;
  std::vector<eng::ParticleEmitter*> emitters;
  for (int i = 0; i < state.range(0); ++i) {
    auto* o = eng::SceneObject::Create("Fountain" + std::to_string(i));
    // Fountains stand 2 units apart: with 20 of them x runs from -50 to -12. Past 50 the modulo
    // would reuse places.
    o->transform.SetLocalPosition({static_cast<float>(i % 50) * 2 - 50, 3, 0});
    auto* e = o->Add<eng::ParticleEmitter>();
    e->simulationSpace = eng::SimulationSpace::World;
    // 50 a second living 2 s gives the 100 live particles per fountain.
    e->rateOverTime = 50;
    e->startLifetime = 2;
    e->gravityModifier = 1;
    e->collision.enabled = collide;
    emitters.push_back(e);
  }
  // 120 steps of 1/60 s make one full 2 s lifetime, so timing starts with births and deaths
  // balanced.
  for (int warm = 0; warm < 120; ++warm)
    for (auto* e : emitters) e->Advance(1 / 60.0f);
  eng::NullRenderer renderer;
  for (auto _ : state) {
    for (auto* e : emitters) e->Advance(1 / 60.0f);
    eng::RenderSystem::Render(renderer);
    benchmark::DoNotOptimize(renderer.trianglesThisFrame);
  }
  int particles = 0;
  for (auto* e : emitters) particles += e->particleCount();
  state.counters["particles"] = particles;
  eng::Scene::ResetAll();
}
BENCHMARK(BM_ParticleFrame)->Args({20, 0})->Args({20, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
