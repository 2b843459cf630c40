// One player hit's treasure work with 40 merged hit actions worn, all cooling: the damage
// bonus, the ready test of the fatal-hit guard (5036), the MeleeDMG and HITDMG triggers; and one
// fixed step's cooldown tick over the same list. Each reports the heap allocations per call.
#include <memory>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/log.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/wiring/game_state_reset.hpp"
#include "support/alloc_count.hpp"

namespace {

constexpr int kWorn = 40;

void WearCooling() {
  eng::SetLogSink([](eng::LogChannel, std::string_view) {});
  ResetGameState();
  auto& list = TreasuresManager::hitActList();
  for (int i = 0; i < kWorn; ++i) {
    auto h = std::make_shared<HitActionData>(5001 + i, 3, std::weak_ptr<TreasuresData>{});
    h->cd = h->maxCD = 1.0e9f;  // never ready within a run
    list.Add(h);
  }
}

void BM_PlayerHitTreasureWork(benchmark::State& state) {
  WearCooling();
  const std::vector<CharacterEntity*> hit;
  std::shared_ptr<HitActionData> guard;
  float dmg = 0;
  const alloc_count::Scope allocs;
  for (auto _ : state) {
    dmg = TreasuresManager::GetHitDMG(10, DamageType::Melee, nullptr, -1);
    TreasuresManager::RunTrigger(TreasuresData::TriggerType::MeleeDMG, nullptr, hit);
    TreasuresManager::RunTrigger(TreasuresData::TriggerType::HITDMG, nullptr, hit);
    benchmark::DoNotOptimize(TreasuresManager::GetHitActData(5036, guard));
    benchmark::DoNotOptimize(dmg);
  }
  state.counters["allocs/hit"] =
      benchmark::Counter(static_cast<double>(allocs.Taken()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlayerHitTreasureWork);

void BM_UpTime(benchmark::State& state) {
  WearCooling();
  const alloc_count::Scope allocs;
  for (auto _ : state) {
    TreasuresManager::UpTime(0.02f);
    benchmark::ClobberMemory();
  }
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(allocs.Taken()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UpTime);

}  // namespace
