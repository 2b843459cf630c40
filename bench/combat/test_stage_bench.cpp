// Fixed steps per second of the test stage with the player and 50 monsters: standing, all
// walking back and forth (every walking step casts the movement rays), the same with 100
// monsters, both again with the AI taken off, standing with four lasting buffs each whose
// effects sit on four anchors (the upkeep and effect pass every step), and standing with 300
// gold pickups kept in flight (thrown, settling or flying to the player). Each reports the heap
// allocations per step once warm.
#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "engine/core/clock.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/game_manager.hpp"
#include "support/alloc_count.hpp"

namespace {

constexpr int kPickups = 300;

class Stage : public bench_support::MonsterStage {
 public:
  Stage(bool walking, bool buffed, int monsters = 50, bool still = false)
      : MonsterStage("ashblade-combat-bench", monsters) {
    if (!ok()) return;
    if (buffed) {
      // Slow (feet), exposed (body), mark (head) and free shot (hand), made lasting.
      for (auto& ref : BattleManager::entityList)
        if (CharacterEntity* c = ref.Get(); c && !c->isPlayer())
          for (int id : {2101, 1004, 102001, 400014})
            c->AddBuff(id, true, nullptr, [](BattleBuff& b) { b.duration = -999; });
      Frames(2);
    }
    if (walking) {
      // Each monster walks one way for a second, then the other.
      GameManager::AddFixedUpdate(GameAction::Once([still] {
        if (still)  // the AI taken off, to compare with the step from before there was one
          for (auto& ref : BattleManager::entityList)
            if (CharacterEntity* c = ref.Get(); c && !c->isPlayer()) c->aiCtrl.reset();
        const bool left = static_cast<int>(eng::Clock::time) % 2 == 0;
        for (auto& ref : BattleManager::entityList)
          if (CharacterEntity* c = ref.Get(); c && !c->isPlayer()) c->Move(left ? 90 : 270, 0, 0, false, false, false);
      }));
    }
  }
  /// Throws 1-gold coins over the room's floor until `count` are out.
  void KeepPickups(int count) { pickups_.Keep(count, {-7.0f, -3.5f, 0}); }

 private:
  bench_support::PickupThrower pickups_;
};

void Run(benchmark::State& state, bool walking, bool buffed = false, int monsters = 50, bool still = false) {
  Stage stage(walking, buffed, monsters, still);
  if (!stage.ok()) {
    state.SkipWithError("the test stage did not set up its characters");
    return;
  }
  stage.Frames(bench_support::kWarmFrames);
  const alloc_count::Scope allocations;
  for (auto _ : state) stage.Frames(1);
  bench_support::ReportSteps(state, allocations.Taken());
}

void BM_TestStage51With300Pickups(benchmark::State& state) {
  Stage stage(false, false);
  if (!stage.ok()) {
    state.SkipWithError("the test stage did not set up 51 characters");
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

void BM_TestStage51Standing(benchmark::State& state) { Run(state, false); }
void BM_TestStage51Walking(benchmark::State& state) { Run(state, true); }
void BM_TestStage101Walking(benchmark::State& state) { Run(state, true, false, 100); }
void BM_TestStage51Buffed(benchmark::State& state) { Run(state, false, true); }
void BM_TestStage51WalkingStill(benchmark::State& state) { Run(state, true, false, 50, true); }
void BM_TestStage101WalkingStill(benchmark::State& state) { Run(state, true, false, 100, true); }
BENCHMARK(BM_TestStage51Standing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestStage51Walking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestStage101Walking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestStage51WalkingStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestStage101WalkingStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestStage51Buffed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestStage51With300Pickups)->Unit(benchmark::kMicrosecond);

}  // namespace
