// Spawning and destroying many objects from a template, and one frame's dispatch.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/assets/templates.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/render/null/null_renderer.hpp"

namespace {

class Spinner : public eng::Component {
 public:
  float speed = 1;
  float angle = 0;
  void OnFrame() override { angle += speed; }
};

// One spawn of this template gives two Spinners: Coin's has speed 2, while Shine's sets no field
// and keeps the default 1. The stream is a temporary, so the file is flushed and closed before the
// root is returned.
std::filesystem::path WriteTemplate() {
  auto root = std::filesystem::temp_directory_path() / "ashblade-bench-core";
  std::filesystem::create_directories(root / "Prefabs");
  std::ofstream(root / "Prefabs/Coin.json") << R"({"name":"Coin","components":[{"type":"Spinner","fields":{"speed":2}}],
    "children":[{"name":"Shine","components":[{"type":"Spinner"}]}]})";
  return root;
}

// The library may call a benchmark function several times while it settles on an iteration count,
// so the flag keeps the type registration and the template file to one run per process.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::RegisterEngineTypes();
  eng::TypeRegistry::Register<Spinner>("Spinner").Field("speed", &Spinner::speed);
  eng::Assets::SetRoots({WriteTemplate()});
}

void BM_SpawnAndDestroy10k(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    std::vector<eng::SceneObject*> spawned;
    spawned.reserve(10000);
    for (int i = 0; i < 10000; ++i) spawned.push_back(eng::Templates::Spawn("Prefabs/Coin"));
    for (auto* o : spawned) eng::DestroyNow(o);
    // Inside the timed loop, so the measured time includes freeing the destroyed objects' memory,
    // and it doesn't pile up over the iterations.
    eng::World::FreeGraveyard();
  }
}
BENCHMARK(BM_SpawnAndDestroy10k)->Unit(benchmark::kMillisecond);

void BM_FrameDispatch5k(benchmark::State& state) {
  Setup();
  eng::NullRenderer renderer;
  eng::NullEventPump events;
  eng::AppOptions options;
  options.headless = true;
  eng::App app(renderer, events, options);
  for (int i = 0; i < 5000; ++i) eng::SceneObject::Create("S")->Add<Spinner>();
  for (auto _ : state) app.Frame(1.0f / 60.0f);
  // Clears the 5000 objects, which would otherwise add to those of the next call.
  eng::Scene::ResetAll();
}
BENCHMARK(BM_FrameDispatch5k)->Unit(benchmark::kMicrosecond);

}  // namespace
