// Fixed steps per second of the endless stage in a full wave of layer 61: the player and the
// 28 monsters an ordinary wave from layer 61 on brings, spawned and settled; alone and with 300
// gold pickups kept in flight around the player (thrown, settling or flying to the player).
#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_controller.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "support/alloc_count.hpp"

namespace {

constexpr int kMonsters = 28;
constexpr int kPickups = 300;
constexpr float kToughHp = 1e9f;
// A fixed window after the warm-up: the allocation count depends on which steps are measured, and
// the timer would pick a different number of them each run.
constexpr int kMeasuredSteps = 300;

class EndlessStage : public bench_support::HeadlessGame {
 public:
  EndlessStage() : HeadlessGame("ashblade-endless-bench", 1) {
    ok_ = Load("Level_EndlessLoop");
    if (!ok_) return;
    Frames(10);  // the start-up builds layer 1
    // The wave fights the player, who has no one at the keys: it must outlast the measured run.
    PlayerController* pc = PlayerController::instance();
    CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
    if (!player || !player->entityData) {
      ok_ = false;
      return;
    }
    EntityData& e = *player->entityData;
    e.charData.hpMax = e.charData.hp = e.battleDatas.hpMax = e.battleDatas.hp = kToughHp;
    // Straight to layer 61, whose waves are the largest ordinary ones.
    RunTimeSaveData::body->layerCount = 60;
    BattleManager::EndlessNextLayer(false);
    BattleManager::EndlessNextWave();
    Frames(400);  // 28 spawns 0.25 s apart, then they land
  }
  bool ok() const {
    int monsters = 0;
    for (const auto& r : BattleManager::entityList)
      if (r.IsAlive()) ++monsters;
    return ok_ && monsters == kMonsters + 1;
  }
  /// Throws 1-gold coins over 12 units around the player until `count` are out.
  void KeepPickups(int count) {
    PlayerController* pc = PlayerController::instance();
    CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
    if (player) pickups_.Keep(count, player->transform().position() + eng::Vec3{-6.0f, 0.5f, 0});
  }

 private:
  bool ok_ = false;
  bench_support::PickupThrower pickups_;
};

void BM_EndlessLayer61Wave(benchmark::State& state) {
  EndlessStage stage;
  if (!stage.ok()) {
    state.SkipWithError("the endless stage did not spawn the 28 monsters of a layer-61 wave");
    return;
  }
  stage.Frames(bench_support::kWarmFrames);
  const alloc_count::Scope allocations;
  for (auto _ : state) stage.Frames(1);
  bench_support::ReportSteps(state, allocations.Taken());
}

void BM_EndlessLayer61WaveWith300Pickups(benchmark::State& state) {
  EndlessStage stage;
  if (!stage.ok()) {
    state.SkipWithError("the endless stage did not spawn the 28 monsters of a layer-61 wave");
    return;
  }
  for (int i = 0; i < bench_support::kWarmFrames; ++i) {  // thrown and paid as in the measured frames
    stage.KeepPickups(kPickups);
    stage.Frames(1);
  }
  const alloc_count::Scope allocations;
  for (auto _ : state) {
    stage.KeepPickups(kPickups);
    stage.Frames(1);
  }
  bench_support::ReportSteps(state, allocations.Taken());
}

BENCHMARK(BM_EndlessLayer61Wave)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredSteps);
BENCHMARK(BM_EndlessLayer61WaveWith300Pickups)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredSteps);

}  // namespace
