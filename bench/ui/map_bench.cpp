// The maps in the last stage, "Level_6" of seed 6: the fog walk, one corner-map frame per
// iteration (the fog's reveal, the pan, the icons following their objects) with the player
// carried along the floor of every room a step a frame; the same frame of the window's view,
// which reveals the same shared fog; and the window map's whole build (initMap), which a held
// shot key runs every frame. Each reports heap allocations per call once warm. The frame is
// meant to stay under 0.15 ms without allocating, the build under 3 ms.
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_map.hpp"
#include "game/windows/ui_mini_map.hpp"
#include "support/alloc_count.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kWalkStep = 0.14f;  // a frame of the player's run

class MapStage : public bench_support::HeadlessGame {
 public:
  MapStage() : HeadlessGame("ashblade-map-bench", 6, kFrame) {
    if (!Load("Level_6")) return;
    for (int i = 0; i < 600 && !(Corner() && !Corner()->maskList.empty() && Player()); ++i) Frames(1);
    if (!Corner() || !Player()) return;
    // The walk along every room's floor.
    path_ = bench_support::FloorWalk(kWalkStep);
    ok_ = !path_.empty();
  }
  bool ok() const { return ok_; }
  static UI_MiniMap* Corner() { return UI_MiniMap::instance(); }
  static CharacterEntity* Player() {
    PlayerController* pc = PlayerController::instance();
    return pc ? pc->entity.Get() : nullptr;
  }
  /// The player a step further along the walk (from the start again after the last room).
  void Step() {
    Player()->transform().SetPosition(path_[next_]);
    next_ = (next_ + 1) % path_.size();
  }

 private:
  std::vector<eng::Vec3> path_;
  std::size_t next_ = 0;
  bool ok_ = false;
};

void ReportFrames(benchmark::State& state, long long allocations) {
  state.counters["framesPerSecond"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (alloc_count::Counting() && state.iterations() > 0)
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void ViewFrame(benchmark::State& state, bool window) {
  MapStage stage;
  if (!stage.ok()) {
    state.SkipWithError("\"Level_6\" did not set up its corner map");
    return;
  }
  UI_MiniMap* view = MapStage::Corner();
  if (window) {
    UI_Map* map = UIManager::AddWindow<UI_Map>("UI_Map", UILayers::WINDOW_LAYER, true);
    view = map ? map->miniMap.Get() : nullptr;
    if (!view) {
      state.SkipWithError("the map window did not open");
      return;
    }
    map->initMap(false);
  }
  // The icons follow their objects through every measured frame.
  const auto frame = [&] {
    stage.Step();
    view->upTimeCount = 2;
    view->OnFrame();
  };
  for (int i = 0; i < bench_support::kWarmFrames; ++i) frame();
  const alloc_count::Scope allocations;
  for (auto _ : state) frame();
  ReportFrames(state, allocations.Taken());
}

void BM_FogWalkCornerFrame(benchmark::State& state) { ViewFrame(state, false); }
void BM_FogWalkWindowFrame(benchmark::State& state) { ViewFrame(state, true); }

void BM_WindowMapBuild(benchmark::State& state) {
  MapStage stage;
  UI_Map* map = stage.ok() ? UIManager::AddWindow<UI_Map>("UI_Map", UILayers::WINDOW_LAYER, true) : nullptr;
  UI_MiniMap* view = map ? map->miniMap.Get() : nullptr;
  if (!view) {
    state.SkipWithError("\"Level_6\" did not open its map window");
    return;
  }
  map->initMap(false);
  for (int i = 0; i < 20; ++i) view->initMap(false);  // the pool holds the pictures and icons
  const alloc_count::Scope allocations;
  for (auto _ : state) view->initMap(false);
  state.counters["buildsPerSecond"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (alloc_count::Counting() && state.iterations() > 0)
    state.counters["allocsPerBuild"] =
        static_cast<double>(allocations.Taken()) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_FogWalkCornerFrame)->Name("fog walk/corner frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FogWalkWindowFrame)->Name("fog walk/window frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowMapBuild)->Name("fog walk/window build")->Unit(benchmark::kMicrosecond);

}  // namespace
