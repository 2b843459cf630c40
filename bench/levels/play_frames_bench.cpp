// Frames of play a player meets outside the battle benchmarks, with the heap allocations per
// frame once warm (the target is none) and the draw calls a frame makes:
// - "rest area": the first rest area with its shop goods lying and its people standing about;
// - "window open close": the stage map opened and closed again in the first stage, per cycle;
// - "Level_1 2400x1080": a frame of the first stage at a phone's size with the HUD and the
//   touch controls showing, drawn by the null renderer (draw calls and triangles counted) and
//   by SDL's software renderer (the frame as a phone without a GPU path, or Xvfb, draws it).
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "engine/render/sdl/sdl_renderer.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_map.hpp"
#include "support/alloc_count.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWideW = 2400, kWideH = 1080;
constexpr int kMeasuredFrames = 300;
constexpr int kWindowFrames = 40;  // the window's show animation and then some, each way

bool PlayerReady() {
  PlayerController* pc = PlayerController::instance();
  return pc && pc->entity.Get() && !BattleManager::entityList.empty();
}

// A stage loaded and played until its battle set up and then `warm` frames more.
class PlayStage : public bench_support::HeadlessGame {
 public:
  PlayStage(const char* scene, int warm, int width = 1280, int height = 720, eng::Renderer* screen = nullptr)
      : HeadlessGame("ashblade-play-bench", 1, kFrame, width, height, screen) {
    UI_GameInput::isPhone = true;  // the touch controls show, as on a phone
    if (!Load(scene)) return;
    for (int i = 0; i < 900 && !PlayerReady(); ++i) Frames(1);
    ok_ = PlayerReady();
    if (ok_) Frames(warm);
  }
  ~PlayStage() { UI_GameInput::isPhone = false; }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

void ReportFrames(benchmark::State& state, long long allocations, const PlayStage& stage) {
  bench_support::ReportSteps(state, allocations, "allocsPerFrame");
  state.counters["drawCalls"] = stage.nullRenderer().drawCallsThisFrame;
  state.counters["triangles"] = stage.nullRenderer().trianglesThisFrame;
}

void BM_RestAreaWithShop(benchmark::State& state) {
  PlayStage stage("Level_0_ResetArea", bench_support::kWarmFrames);
  if (!stage.ok()) {
    state.SkipWithError("the rest area did not set up its player");
    return;
  }
  const alloc_count::Scope allocations;
  for (auto _ : state) stage.Frames(1);
  ReportFrames(state, allocations.Taken(), stage);
}
BENCHMARK(BM_RestAreaWithShop)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

// One cycle: the map opens, shows, closes and is gone.
void Cycle(PlayStage& stage) {
  if (UI_Map* map = UIManager::AddWindow<UI_Map>("UI_Map", UILayers::WINDOW_LAYER, true)) map->initMap(false);
  stage.Frames(kWindowFrames);
  UIManager::CloseLastWindow(true);
  stage.Frames(kWindowFrames);
}

void BM_WindowOpenClose(benchmark::State& state) {
  PlayStage stage("Level_1", 120);
  if (!stage.ok()) {
    state.SkipWithError("the first stage did not set up its player");
    return;
  }
  for (int i = 0; i < 5; ++i) Cycle(stage);  // the window's pool and lists at their working size
  const alloc_count::Scope allocations;
  for (auto _ : state) Cycle(stage);
  const long long taken = allocations.Taken();  // before the counters below take their own
  if (UIManager::windowCount != 0) state.SkipWithError("the map did not close");
  bench_support::ReportSteps(state, taken, "allocsPerCycle");
  if (alloc_count::Counting() && state.iterations() > 0)
    state.counters["allocsPerFrame"] =
        static_cast<double>(taken) / static_cast<double>(state.iterations() * 2 * kWindowFrames);
}
BENCHMARK(BM_WindowOpenClose)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Level1Frame2400x1080(benchmark::State& state) {
  PlayStage stage("Level_1", bench_support::kWarmFrames, kWideW, kWideH);
  if (!stage.ok()) {
    state.SkipWithError("the first stage did not set up its player");
    return;
  }
  const alloc_count::Scope allocations;
  for (auto _ : state) stage.Frames(1);
  ReportFrames(state, allocations.Taken(), stage);
}
BENCHMARK(BM_Level1Frame2400x1080)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

// The same frame drawn by SDL in a window: under Xvfb (run the benchmark with xvfb-run) SDL
// draws through Mesa's software rasteriser as the played checks do; with no display, SDL's own
// software renderer in a window of its dummy video driver.
void BM_Level1SoftwareFrame2400x1080(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  auto screen = std::make_unique<eng::SdlRenderer>("ashblade-bench", kWideW, kWideH);
  if (!screen->ok() || screen->Width() != kWideW) {
    state.SkipWithError("SDL's software renderer did not open at 2400 x 1080");
    return;
  }
  {
    PlayStage stage("Level_1", 120, kWideW, kWideH, screen.get());
    if (!stage.ok()) {
      state.SkipWithError("the first stage did not set up its player");
      return;
    }
    for (auto _ : state) stage.Frames(1);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::getenv("DISPLAY") ? "SDL on the display (Xvfb: Mesa's rasteriser)"
                                          : "SDL software, dummy video");
  }
}
BENCHMARK(BM_Level1SoftwareFrame2400x1080)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

}  // namespace
