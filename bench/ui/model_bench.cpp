// "title models": a frame of the title's model views at 512 x 512: two model images of two
// templates and one effect, each drawn on its own into its texture, the world and the canvas
// drawn as usual; through the null backend (the game's own work) and through SDL into real
// render targets (run under xvfb-run for a display). Must stay well under 16.7 ms a frame.
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sdl/sdl_renderer.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ui/model_camera.hpp"
#include "game/ui/model_image.hpp"

namespace {

class ModelStage : public bench_support::HeadlessGame {
 public:
  /// Without `views` the scene alone, to tell what the views add.
  explicit ModelStage(eng::Renderer* screen = nullptr, bool views = true)
      : HeadlessGame("ashblade-model-bench", std::nullopt, 1.0f / 60, 1280, 720, screen), views_(views) {
    if (!Load("UiDemo")) return;
    Frames(2);
    eng::SceneObject* canvas = eng::Scene::FindByName("Canvas");
    if (!canvas || !eng::Templates::Spawn("Prefabs/UI/ModelCamera")) return;
    if (views) {
      Add(canvas, "Prefabs/UI/Model_Ninja", false, {-300, 0});
      Add(canvas, "Prefabs/Characters/PlayerChar", false, {300, 0});
      Add(canvas, "Prefabs/UI/Model_TitleFlame", true, {0, 0});
    }
    Frames(30);
  }
  bool ok() const { return ModelCamera::renderList.size() == (views_ ? 3u : 0u); }

 private:
  bool views_;
  static void Add(eng::SceneObject* canvas, const char* path, bool effect, eng::Vec2 at) {
    eng::SceneObject* o = eng::SceneObject::Create("View", canvas);
    o->SetActive(false);
    auto* rect = o->Add<eng::UiRect>();
    rect->SetSizeDelta({512, 512});
    rect->SetAnchoredPosition(at);
    auto* img = o->Add<ModelImage>();
    img->targetPath = path;
    img->isEft = effect;
    img->isRotate = true;
    img->pos = {0, -1.1f, 0};
    o->SetActive(true);
  }
};

void BM_TitleModels(benchmark::State& state) {
  ModelStage stage;
  if (!stage.ok()) {
    state.SkipWithError("the model views were not built");
    return;
  }
  for (auto _ : state) stage.Frames(1);
  state.counters["targetDraws"] = static_cast<double>(stage.nullRenderer().targetDraws.size());
}
BENCHMARK(BM_TitleModels)->Name("title models")->Unit(benchmark::kMillisecond);

// The same frame on SDL: the three views drawn into SDL render targets and shown on the screen
// (views/1), and the scene without them (views/0). Under Xvfb SDL draws through Mesa's software
// rasteriser; with no display, through SDL's own software renderer in a window of its dummy
// video driver.
void BM_TitleModelsSdl(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  auto screen = std::make_unique<eng::SdlRenderer>("ashblade-bench", 1280, 720);
  if (!screen->ok()) {
    state.SkipWithError("SDL opened no renderer");
    return;
  }
  {
    ModelStage stage(screen.get(), state.range(0) != 0);
    if (!stage.ok()) {
      state.SkipWithError("the model views were not built");
      return;
    }
    for (auto _ : state) stage.Frames(1);
    state.SetLabel(std::getenv("DISPLAY") ? "SDL on the display (Xvfb: Mesa's rasteriser)"
                                          : "SDL software, dummy video");
  }
}
BENCHMARK(BM_TitleModelsSdl)
    ->Name("title models SDL")
    ->ArgName("views")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
