// One frame and one fixed step of the game manager with a battle's worth of work queued.
#include <benchmark/benchmark.h>

#include "engine/core/scene_object.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/mono_update_base.hpp"

namespace {

class Ticker : public MonoUpdateBase<Ticker> {
 public:
  int n = 0;
  void UpdateFunc() override { ++n; }
  void FixedUpdateFunc() override { ++n; }
};

void BM_GameManagerFrame(benchmark::State& state) {
  GameManager::ResetForTests();
  std::vector<eng::SceneObject*> objects;
  for (int i = 0; i < 1000; ++i) {
    auto* o = eng::SceneObject::Create("T");
    auto* t = o->Add<Ticker>();
    // Each Ticker is switched on for both passes, so an iteration has 1000 frame updates and 1000
    // fixed updates to dispatch.
    t->OnUpdateFunc(true);
    t->OnFixedUpdateFunc(true);
    objects.push_back(o);
  }
  // The queued lambdas hold this local by reference, so none may run after the function returns;
  // the manager is reset before that.
  int fired = 0;
  for (int i = 0; i < 1000; ++i) {
    // Odd i queues 500 unkeyed actions with staggered times, from 0.501 at i = 1 to 1.499 at i =
    // 999; even i queues 500 under distinct keys, k0 to k998.
    if (i % 2)
      GameManager::DelayAction(
          0.5f + i * 0.001f, [&] { ++fired; }, -1);
    else
      GameManager::DelayByKeyAction(
          "k" + std::to_string(i), 0, [&] { ++fired; }, -1, true);
  }
  for (auto _ : state) {
    GameManager::FrameWork();
    GameManager::FixedStepWork();
  }
  benchmark::DoNotOptimize(fired);
  for (auto* o : objects) eng::DestroyNow(o);
  GameManager::ResetForTests();
}
BENCHMARK(BM_GameManagerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
