// Text at the scale of a busy HUD: 200 numbers changing every frame, on the real font.
#include <charconv>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/ui/fonts.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/sdl/sdl_font_backend.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/ui/text_mesh.hpp"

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

}  // namespace
