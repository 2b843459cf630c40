// Text at the scale of a busy HUD: 200 numbers changing every frame, on the real font.
#include <charconv>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/app/app.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/null/null_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/sdl/sdl_font_backend.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/ui/text_mesh.hpp"
#include "engine/ui/ui_counters.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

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

// A headless app with a root canvas holding `count` labels of `text`, on the real font.
struct LabelScreen {
  explicit LabelScreen(int count, const std::string& text) : app(renderer, events, eng::AppOptions{}) {
    UseRealFont();
    eng::Scene::ResetAll();
    eng::UiSystem::ResetForTests();
    auto* root = eng::SceneObject::Create("Canvas");
    root->Add<eng::Canvas>();
    for (int i = 0; i < count; ++i) {
      auto* label = eng::SceneObject::Create("Label", root)->Add<eng::UiLabel>();
      label->rect()->SetSize({300, 40});
      const int row = i / 4;  // four labels a row
      label->rect()->SetAnchoredPosition({static_cast<float>(i % 4) * 310 - 465, static_cast<float>(row) * 12 - 300});
      label->SetAlignment(eng::TextAlign::Right);
      label->SetText(text);
      labels.push_back(label);
    }
    Frame();
  }
  ~LabelScreen() {
    eng::Scene::ResetAll();
    eng::UiSystem::ResetForTests();
    eng::Fonts::SetBackend(nullptr);
  }
  // The UI's share of a frame: the canvas pass and the draw.
  void Frame() {
    eng::UiSystem::Update();
    eng::RenderSystem::Render(renderer);
  }
  eng::NullRenderer renderer;
  eng::NullEventPump events;
  eng::App app;
  std::vector<eng::UiLabel*> labels;
};

// 200 HUD labels given new numbers every frame: setting the texts, the canvas rebuilding the
// changed labels and its draw lists, and drawing.
void BM_LabelNumbers(benchmark::State& state) {
  LabelScreen screen(200, "0");
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < screen.labels.size(); ++i)
      screen.labels[i]->SetText(Number(frame * 7 + static_cast<int>(i) * 13));
    screen.Frame();
    benchmark::DoNotOptimize(screen.renderer.trianglesThisFrame);
  }
  state.counters["glyphs rasterised"] = static_cast<double>(eng::Fonts::Atlas().RasterisedCount());
}
BENCHMARK(BM_LabelNumbers)->Unit(benchmark::kMicrosecond);

// An unchanged canvas of 200 labels, each `range(0)` characters long: the frame's cost must not
// grow with the amount of text.
void BM_UnchangedLabels(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < state.range(0); ++i) text += i % 7 == 6 ? " " : "伤害";
  LabelScreen screen(200, text);
  const auto builds = eng::UiWork().meshBuilds;
  for (auto _ : state) {
    screen.Frame();
    benchmark::DoNotOptimize(screen.renderer.trianglesThisFrame);
  }
  if (eng::UiWork().meshBuilds != builds) state.SkipWithError("an unchanged label was rebuilt");
  state.counters["triangles"] = screen.renderer.trianglesThisFrame;
}
BENCHMARK(BM_UnchangedLabels)->Arg(4)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace
