// "title models": a frame of the title's model views at 512 x 512: two model images of two
// templates and one effect, each drawn on its own into its texture through the null backend,
// the world and the canvas drawn as usual. Must stay well under 16.7 ms a frame.
#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ui/model_camera.hpp"
#include "game/ui/model_image.hpp"

namespace {

class ModelStage : public bench_support::HeadlessGame {
 public:
  ModelStage() : HeadlessGame("ashblade-model-bench", std::nullopt, 1.0f / 60) {
    if (!Load("UiDemo")) return;
    Frames(2);
    eng::SceneObject* canvas = eng::Scene::FindByName("Canvas");
    if (!canvas || !eng::Templates::Spawn("Prefabs/UI/ModelCamera")) return;
    Add(canvas, "Prefabs/UI/Model_Ninja", false, {-300, 0});
    Add(canvas, "Prefabs/Characters/PlayerChar", false, {300, 0});
    Add(canvas, "Prefabs/UI/Model_TitleFlame", true, {0, 0});
    Frames(30);
  }
  bool ok() const { return ModelCamera::renderList.size() == 3; }

 private:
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

}  // namespace
