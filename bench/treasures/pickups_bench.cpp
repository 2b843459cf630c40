// Resting pickups: 200 treasures lying on the floors of a generated first stage, each casting
// its two floor probes every frame, with the player standing at one of them so that one asks for
// the tips. One frame of their work (the target is well under 1 ms), and the heap allocations it
// takes (the target is none).
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "support/alloc_count.hpp"

namespace {

constexpr int kPickups = 200;
constexpr float kFrame = 1.0f / 60.0f;

class PickupStage : public bench_support::HeadlessGame {
 public:
  PickupStage() : HeadlessGame("ashblade_bench_pickups", 1, kFrame) {
    if (!Load("Level_1")) return;
    for (int i = 0; i < 600 && !Player(); ++i) Frames(1);  // the stage grows, then sets up
    CharacterEntity* player = Player();
    eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
    eng::SceneObject* monsters = eng::Scene::FindByName("Team2");
    if (!player || !terrain || terrain->children().empty() || !monsters) return;
    // Only the pickups and the player: the monsters go, so nothing moves the player away.
    std::vector<eng::SceneObject*> gone;
    for (const auto& m : monsters->children()) gone.push_back(m.get());
    for (eng::SceneObject* m : gone) eng::DestroyNow(m);
    // Over the rooms' floors, dropped from their upper halves where a floor lies within reach
    // below (not over a shaft or in a wall) and left to land; every twentieth is shop goods.
    std::vector<eng::Vec3> spots;
    for (const auto& room : terrain->children())
      for (int k = 0; k < 12; ++k) {
        const eng::Vec3 at = room->transform.position() + eng::Vec3{1.5f + static_cast<float>(k) * 2.0f, 7.5f, 0};
        if (FloorBelow(at)) spots.push_back(at);
      }
    for (int i = 0; i < kPickups && !spots.empty(); ++i) {
      // A spot used again drops its next treasure half a unit higher.
      const std::size_t round = static_cast<std::size_t>(i) / spots.size();
      const eng::Vec3 at =
          spots[static_cast<std::size_t>(i) % spots.size()] + eng::Vec3{0, static_cast<float>(round) * 0.5f, 0};
      if (TreasuresEntity* t =
              TreasuresManager::CreateItem(TreasuresData::Create(1001 + i % 5, i % 6), at, false, i % 20 == 0))
        pickups.emplace_back(t);
    }
    Frames(240);
    // The player at the first one, with a tips panel in the scene to ask.
    TreasuresEntity* first = pickups.empty() ? nullptr : pickups[0].Get();
    if (!first) return;
    eng::SceneObject::Create("Tips")->Add<UI_ItemTips>();
    player->transform().SetPosition(first->transform().position() + eng::Vec3{0.5f, 0, 0});
    Frames(2);
    ok_ = static_cast<int>(pickups.size()) == kPickups && first->isShow();
  }
  bool ok() const { return ok_; }
  // A floor within 7 units below `at`, which lies in the open.
  static bool FloorBelow(eng::Vec3 at) {
    if (!eng::Physics::OverlapPoint(at.xy()).empty()) return false;
    for (const eng::RayHit& hit : eng::Physics::CastRayAll(at.xy(), {0, -1}, 7)) {
      const terrain_tags::Words w = terrain_tags::WordsOf(hit.tag);
      if (w.ground || w.platform) return true;
      if (w.wall) return false;
    }
    return false;
  }
  static CharacterEntity* Player() {
    PlayerController* pc = PlayerController::instance();
    return pc && !BattleManager::entityList.empty() ? pc->entity.Get() : nullptr;
  }

  std::vector<eng::Ref<TreasuresEntity>> pickups;

 private:
  bool ok_ = false;
};

void BM_RestingPickups(benchmark::State& state) {
  PickupStage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not start with 200 pickups and the player at one");
    return;
  }
  std::vector<TreasuresEntity*> live;
  live.reserve(stage.pickups.size());
  for (const auto& r : stage.pickups) live.push_back(r.Get());
  std::vector<eng::Vec3> at;
  at.reserve(live.size());
  for (TreasuresEntity* t : live) at.push_back(t->transform().position());
  eng::Clock::frameDelta = kFrame;
  const alloc_count::Scope allocs;
  for (auto _ : state) {
    for (TreasuresEntity* t : live) t->UpdateFunc();
    benchmark::ClobberMemory();
  }
  const long long taken = allocs.Taken();
  int moved = 0;
  for (std::size_t i = 0; i < live.size(); ++i) moved += live[i]->transform().position() != at[i];
  if (moved > 0) state.SkipWithError(("pickups still falling: " + std::to_string(moved)).c_str());
  state.counters["pickups"] = static_cast<double>(live.size());
  bench_support::ReportSteps(state, taken, "allocsPerFrame");
}
BENCHMARK(BM_RestingPickups)->Unit(benchmark::kMicrosecond);

}  // namespace
