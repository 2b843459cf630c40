// Text at the scale of a busy HUD: 200 numbers changing every frame, on the real font.
#include <charconv>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/sdl/sdl_font_backend.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/ui/text_mesh.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "engine/ui/ui_rect.hpp"

namespace {

void UseRealFont() {
  auto backend = std::make_unique<eng::SdlFontBackend>();
  if (!backend->ok()) return;  // the fixed metrics still measure the same work
  eng::Fonts::SetBackend(std::move(backend));
}

std::string Number(int v) {
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  return std::string(buf, end);
}

// Parse, lay out and build the quads of 200 new numbers a frame: the text engine's share of a
// label update, without the canvas.
void BM_TextEngineNumbers(benchmark::State& state) {
  UseRealFont();
  eng::TextStyle style;
  style.fontSize = 24;
  std::vector<eng::TextMesh> meshes(200);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < 200; ++i) {
      const std::string text = "<size=30>" + Number(frame * 7 + i * 13) + "</size>/" + Number(i);
      const auto layout = eng::LayoutText(eng::ParseRichText(text), style, {200, 40});
      eng::BuildTextMesh(layout, eng::Color::White(), eng::Fonts::Atlas(), meshes[static_cast<std::size_t>(i)]);
    }
    benchmark::DoNotOptimize(meshes.data());
  }
  state.counters["glyphs rasterised"] = static_cast<double>(eng::Fonts::Atlas().RasterisedCount());
  eng::Fonts::SetBackend(nullptr);
}
BENCHMARK(BM_TextEngineNumbers)->Unit(benchmark::kMicrosecond);

// 200 HUD labels given new numbers every frame, then rebuilt as the canvas rebuilds changed
// graphics: the label's whole share of the frame.
void BM_LabelNumbers(benchmark::State& state) {
  UseRealFont();
  eng::Scene::ResetAll();
  std::vector<eng::UiLabel*> labels;
  for (int i = 0; i < 200; ++i) {
    auto* label = eng::SceneObject::Create("Number")->Add<eng::UiLabel>();
    label->rect()->SetSize({160, 40});
    label->SetAlignment(eng::TextAlign::Right);
    labels.push_back(label);
  }
  eng::UiMesh mesh;
  eng::UiMeshContext ctx;
  ctx.rect = labels[0]->rect()->rect();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      labels[i]->SetText(Number(frame * 7 + static_cast<int>(i) * 13));
      mesh.Clear();
      labels[i]->BuildMesh(mesh, ctx);
    }
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
  state.counters["glyphs rasterised"] = static_cast<double>(eng::Fonts::Atlas().RasterisedCount());
  eng::Scene::ResetAll();
  eng::Fonts::SetBackend(nullptr);
}
BENCHMARK(BM_LabelNumbers)->Unit(benchmark::kMicrosecond);

}  // namespace
