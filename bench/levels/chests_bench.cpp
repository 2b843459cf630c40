// "closed chests": the per-frame lock test of 40 closed chests in the test stage, with 60
// characters registered (the player and 59 monsters). 35 chests lie more than 80 units from the
// player and stop after one distance test; 5 lie within reach of the player's view but away from
// every monster, so each scans the whole registry. The target is under 0.2 ms a frame, with no
// allocation.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/stage.hpp"
#include "engine/core/scene.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "support/alloc_count.hpp"

namespace {

constexpr int kMonsters = 59;
constexpr int kChests = 40;
constexpr int kNearChests = 5;

void BM_ClosedChests(benchmark::State& state) {
  bench_support::MonsterStage stage("ashblade-chests-bench", kMonsters);
  if (!stage.ok()) {
    state.SkipWithError("the test stage did not set up the player and 59 monsters");
    return;
  }
  std::vector<ChestEntity*> chests;
  for (int i = 0; i < kChests; ++i) {
    // The near ones float above the room, 50 units from the player and far from the crowd.
    const eng::Vec3 at = i < kNearChests ? eng::Vec3{static_cast<float>(i) * 4, 50, 0}
                                         : eng::Vec3{200 + static_cast<float>(i) * 3, -3.5f, 0};
    ChestEntity* c = TreasuresManager::CreateChest(std::make_shared<TreasuresData>(6001, i % 6), at, 0);
    if (!c) {
      state.SkipWithError("a chest could not be made");
      return;
    }
    chests.push_back(c);
  }
  stage.Frames(bench_support::kWarmFrames);
  const alloc_count::Scope allocations;
  for (auto _ : state)
    for (ChestEntity* c : chests) c->UpdateFunc();
  bench_support::ReportSteps(state, allocations.Taken(), "allocsPerFrame");
  state.counters["openable"] = static_cast<double>(chests.front()->_isCanOpen());
}
BENCHMARK(BM_ClosedChests)->Name("closed chests")->Unit(benchmark::kMicrosecond);

}  // namespace
