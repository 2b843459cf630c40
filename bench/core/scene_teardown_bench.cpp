// Closing a scene: building one of many root objects (or one root with many children), going to
// the next scene, and freeing what it held. Only the close is timed; the figure to watch is
// ns_per_object, which stays flat when the close is linear in the scene's objects.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace {

std::size_t destroyedHooks = 0;

// Live in the scene, so closing it runs OnDisabled and OnDestroyed on each.
class Mark : public eng::Component {
 public:
  int value = 0;
  void OnEnabled() override { ++value; }
  void OnDisabled() override { --value; }
  void OnDestroyed() override { ++destroyedHooks; }
};

enum class Shape { Roots, Children };

// Builds the scene untimed, then times the scene change that destroys it and the end-of-frame
// free of its memory.
void CloseScene(benchmark::State& state, Shape shape) {
  const auto objects = static_cast<std::size_t>(state.range(0));
  double buildSeconds = 0;
  double closeSeconds = 0;
  for (auto _ : state) {
    const auto built = std::chrono::steady_clock::now();
    eng::Scene::Activate(std::make_unique<eng::Scene>("Crowd"));
    eng::SceneObject* parent = shape == Shape::Children ? eng::SceneObject::Create("Parent") : nullptr;
    for (std::size_t i = 0; i < objects; ++i) eng::SceneObject::Create("O", parent)->Add<Mark>();
    destroyedHooks = 0;
    const auto start = std::chrono::steady_clock::now();
    eng::Scene::Activate(std::make_unique<eng::Scene>("Next"));
    eng::World::FreeGraveyard();
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    closeSeconds += seconds;
    buildSeconds += std::chrono::duration<double>(start - built).count();
    if (destroyedHooks != objects) {
      state.SkipWithError(("OnDestroyed ran " + std::to_string(destroyedHooks) + " times").c_str());
      break;
    }
  }
  const double n = static_cast<double>(state.iterations()) * static_cast<double>(objects);
  if (n > 0) {
    state.counters["ns_per_object"] = closeSeconds * 1e9 / n;
    state.counters["build_ns_per_object"] = buildSeconds * 1e9 / n;
  }
  state.counters["objects"] = static_cast<double>(objects);
}

void BM_CloseSceneOfRoots(benchmark::State& state) { CloseScene(state, Shape::Roots); }
BENCHMARK(BM_CloseSceneOfRoots)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(480'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CloseSceneOfOneParent(benchmark::State& state) { CloseScene(state, Shape::Children); }
BENCHMARK(BM_CloseSceneOfOneParent)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
