// Fixed steps of the test stage with the player, 50 monsters and 30 or 200 shuriken in flight,
// the heap allocations per step, and those of the shots' own ticks (expected: none). The shots
// pierce and pass walls and the monsters stay invincible, so every shot keeps flying and testing
// its way; one that leaves the room comes back in at the other side.
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_bullet.hpp"
#include "support/alloc_count.hpp"

namespace {

using bench_support::kRoomLeft;
using bench_support::kRoomRight;
using bench_support::kStep;

class Stage : public bench_support::MonsterStage {
 public:
  explicit Stage(int shots) : MonsterStage("ashblade-projectile-bench") {
    if (!MonsterStage::ok()) return;
    CharacterEntity* player = BattleManager::entityList[0].Get();
    for (int i = 0; i < shots; ++i) {
      eng::SceneObject* o = ObjectPool::Instantiate("Shuriken_Basic");
      auto* b = o ? o->Get<ActionBullet>() : nullptr;
      if (!b) return;
      // Rows of shots at the heights monsters stand and fly at, in both directions.
      const float y = -3.6f + static_cast<float>(i % 9) * 0.9f;
      o->transform.SetPosition({kRoomLeft + 22.0f * static_cast<float>(i) / static_cast<float>(shots), y, 0});
      b->init(player, 1, 1, 0, true);
      b->isJustMaxOnly = true;
      b->isTouchWallStop = false;
      b->maxL = 1e9f;
      if (i % 2) b->dir = 180;
      shots_.push_back(b);
    }
    // Each fixed step, after the characters: monsters stay unhurt and shots stay in the room.
    GameManager::AddFixedUpdate(GameAction::Once([this] { KeepGoing(); }));
    ok_ = true;
  }
  bool ok() const { return ok_; }
  /// The shots' own ticks alone, `rounds` times: heap allocations per tick of one shot and
  /// microseconds per round (one fixed step's worth of every shot).
  void TickShots(int rounds, double& allocsPerTick, double& usPerRound) {
    const alloc_count::Scope allocations;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
      for (ActionBullet* b : shots_) b->UpTime(kStep, 0);
      KeepGoing();
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    allocsPerTick = static_cast<double>(allocations.Taken()) / (static_cast<double>(rounds) * shots_.size());
    usPerRound = took.count() / rounds;
  }
  bool AllFlying() const {
    for (const ActionBullet* b : shots_)
      if (!b->isRun) return false;
    return true;
  }

 private:
  void KeepGoing() {
    for (auto& ref : BattleManager::entityList)
      if (CharacterEntity* c = ref.Get(); c && !c->isPlayer()) c->invincibleTime = 1000;
    for (ActionBullet* b : shots_) {
      eng::Vec3 p = b->transform().position();
      if (p.x > kRoomRight) p.x = kRoomLeft;
      if (p.x < kRoomLeft) p.x = kRoomRight;
      b->transform().SetPosition(p);
    }
  }

  std::vector<ActionBullet*> shots_;
  bool ok_ = false;
};

void Run(benchmark::State& state, int shots) {
  Stage stage(shots);
  if (!stage.ok()) {
    state.SkipWithError("the test stage did not set up 51 characters and the shots");
    return;
  }
  stage.Frames(bench_support::kWarmFrames);
  const alloc_count::Scope allocations;
  for (auto _ : state) stage.Frames(1);
  bench_support::ReportSteps(state, allocations.Taken());
  if (!stage.AllFlying()) state.SkipWithError("a shot ended; the benchmark no longer measures them all");
  double allocs = 0, us = 0;
  stage.TickShots(200, allocs, us);
  if (alloc_count::Counting()) state.counters["allocsPerShotTick"] = allocs;
  state.counters["shotTicksUsPerStep"] = us;
}

void stage_50_monsters_30_projectiles(benchmark::State& state) { Run(state, 30); }
void stage_50_monsters_200_projectiles(benchmark::State& state) { Run(state, 200); }
BENCHMARK(stage_50_monsters_30_projectiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(stage_50_monsters_200_projectiles)->Unit(benchmark::kMicrosecond);

}  // namespace
