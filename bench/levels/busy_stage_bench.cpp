// "busy stage": whole frames of a generated stage ("Level_4" of seed 4, whose catalogue has the
// actor rooms) with the player walking its floors, first as it stands ("busy stage/plain"), then
// with 30 needle traps, 10 hidden areas, 200 depth-sorted props and 20 blinking effects added
// and the parallax background following the camera ("busy stage/busy"). The busy frame is meant
// to cost under a tenth more than the plain one, with no allocation once warm.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite_view.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/levels/sca_bg_move.hpp"
#include "game/levels/sca_dynamic_oder.hpp"
#include "game/levels/sca_eft_blink.hpp"
#include "support/alloc_count.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kWalkStep = 0.14f;

class BusyStage : public bench_support::HeadlessGame {
 public:
  explicit BusyStage(bool busy) : HeadlessGame("ashblade-busy-stage-bench", 4, kFrame) {
    if (!Load("Level_4")) return;
    for (int i = 0; i < 600 && !Player(); ++i) Frames(1);
    Frames(120);
    if (!Player() || !eng::Scene::FindByName("Terrain") || !SCA_BGMove::instance()) return;
    path_ = bench_support::FloorWalk(kWalkStep);
    if (busy) AddCrowd();
    ok_ = !path_.empty();
  }
  bool ok() const { return ok_; }
  static CharacterEntity* Player() {
    PlayerController* pc = PlayerController::instance();
    return pc ? pc->entity.Get() : nullptr;
  }
  void Step() {
    Player()->transform().SetPosition(path_[next_]);
    next_ = (next_ + 1) % path_.size();
    Frames(1);
  }

 private:
  // Spread along the walk, so the player meets them as it goes.
  eng::Vec3 Along(std::size_t i, std::size_t n) const { return path_[(i * path_.size()) / n]; }
  void AddCrowd() {
    const std::size_t traps = 30, areas = 10, props = 200, blinks = 20;
    for (std::size_t i = 0; i < traps; ++i)
      if (eng::SceneObject* o = eng::Templates::Spawn("Prefabs/Levels/Actors/Traps_Needling"))
        o->transform.SetPosition(Along(i, traps) - eng::Vec3{0, 1, 0});
    for (std::size_t i = 0; i < areas; ++i)
      if (eng::SceneObject* o = eng::Templates::Spawn("Prefabs/Levels/Actors/HideArea"))
        o->transform.SetPosition(Along(i, areas));
    for (std::size_t i = 0; i < props; ++i) {
      eng::SceneObject* o = eng::SceneObject::Create("Prop_" + std::to_string(i));
      o->Add<eng::SpriteView>();
      auto* order = o->Add<SCA_DynamicOder>();
      order->dynamicRange = {-30, -12};
      const eng::Vec3 at = Along(i, props);
      o->transform.SetPosition({at.x, at.y, -0.1f - static_cast<float>(i % 7) * 0.1f});
    }
    for (std::size_t i = 0; i < blinks; ++i) {
      eng::SceneObject* o = eng::SceneObject::Create("Blink_" + std::to_string(i), Player()->sceneObject());
      o->Add<eng::SpriteView>();
      // Long buffs: they blink through their last 2 s only after the measurement.
      o->Add<SCA_EFT_Blink>()->init(1e6f);
    }
  }
  std::vector<eng::Vec3> path_;
  std::size_t next_ = 0;
  bool ok_ = false;
};

void Run(benchmark::State& state, bool busy) {
  BusyStage stage(busy);
  if (!stage.ok()) {
    state.SkipWithError("\"Level_4\" did not build with its player and background");
    return;
  }
  for (int i = 0; i < bench_support::kWarmFrames; ++i) stage.Step();
  const alloc_count::Scope allocations;
  for (auto _ : state) stage.Step();
  bench_support::ReportSteps(state, allocations.Taken(), "allocsPerFrame");
}

void BM_PlainStage(benchmark::State& state) { Run(state, false); }
void BM_BusyStage(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_PlainStage)->Name("busy stage/plain")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyStage)->Name("busy stage/busy")->Unit(benchmark::kMicrosecond);

}  // namespace
