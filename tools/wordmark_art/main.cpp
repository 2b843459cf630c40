// Writes the title's wordmark, the game's name drawn as a picture in each language: "灰刃" for
// Chinese and "ASHBLADE" for any other. The letters come from the font the labels use (already
// copied into the content folder), filled with a gold gradient, outlined in ink and dropped onto
// a soft shadow so they read over the night backdrop.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/ui/sdl/sdl_font_backend.hpp"
#include "tools/common/game_palette.hpp"
#include "tools/common/sdf_paint.hpp"
#include "tools/common/sprite_file.hpp"

namespace {

using tools::sdf::Colour;
using tools::sdf::Hex;

// A grey coverage map, 0..1 per pixel.
struct Coverage {
  int w = 0, h = 0;
  std::vector<float> a;
  float At(int x, int y) const {
    return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : a[static_cast<std::size_t>(y) * w + x];
  }
};

// The letters of `text` set on one line at `pixelSize` with `tracking` extra pixels between
// them, with `pad` clear pixels on every side. Empty when the font cannot be opened or drawn.
Coverage SetText(eng::FontBackend& fonts, const std::u32string& text, int pixelSize, int tracking, int pad) {
  auto opened = fonts.Open("Fonts/wqy-microhei", pixelSize);
  if (!opened) {
    std::fprintf(stderr, "wordmark-art: %s\n", opened.Error().c_str());
    return {};
  }
  eng::FontRasterizer& font = *opened.Value();
  struct Placed {
    eng::GlyphBitmap bitmap;
    int x = 0;  // pen position
  };
  std::vector<Placed> glyphs;
  int pen = 0, top = 0, bottom = 0, left = 0, right = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0) pen += font.Kerning(text[i - 1], text[i]) + tracking;
    Placed g;
    if (!font.Rasterise(text[i], g.bitmap)) return {};
    g.x = pen;
    if (!g.bitmap.alpha.empty()) {
      left = std::min(left, pen + g.bitmap.left);
      right = std::max(right, pen + g.bitmap.left + g.bitmap.width);
      top = std::max(top, g.bitmap.top);
      bottom = std::min(bottom, g.bitmap.top - g.bitmap.height);
    }
    pen += font.Metrics(text[i]).advance;
    glyphs.push_back(std::move(g));
  }
  Coverage c;
  c.w = right - left + 2 * pad;
  c.h = top - bottom + 2 * pad;
  if (c.w <= 2 * pad || c.h <= 2 * pad) return {};
  c.a.assign(static_cast<std::size_t>(c.w) * c.h, 0.0f);
  for (const Placed& g : glyphs)
    for (int y = 0; y < g.bitmap.height; ++y)
      for (int x = 0; x < g.bitmap.width; ++x) {
        const int px = g.x + g.bitmap.left + x - left + pad, py = top - g.bitmap.top + y + pad;
        float& to = c.a[static_cast<std::size_t>(py) * c.w + px];
        to = std::max(to, g.bitmap.alpha[static_cast<std::size_t>(y) * g.bitmap.width + x] / 255.0f);
      }
  return c;
}

// `c` grown by `r` pixels: each pixel takes the most coverage within a disc around it, eased at
// the rim so the outline stays smooth.
Coverage Grow(const Coverage& c, float r) {
  Coverage out = c;
  const int n = static_cast<int>(std::ceil(r));
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      float best = 0;
      for (int dy = -n; dy <= n; ++dy)
        for (int dx = -n; dx <= n; ++dx) {
          const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
          const float rim = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
          if (rim > 0) best = std::max(best, c.At(x + dx, y + dy) * rim);
        }
      out.a[static_cast<std::size_t>(y) * c.w + x] = best;
    }
  return out;
}

// Straight-alpha "over" of `top` with coverage `a` onto `dst`.
void Over(Colour& dst, Colour top, float a) {
  const float ta = top.a * a, da = dst.a * (1 - ta), oa = ta + da;
  if (oa <= 0) return;
  dst = {(top.r * ta + dst.r * da) / oa, (top.g * ta + dst.g * da) / oa, (top.b * ta + dst.b * da) / oa, oa};
}

// The wordmark of `text`: shadow, ink outline, then the gold letters with a pale top edge.
eng::RgbaImage Wordmark(eng::FontBackend& fonts, const std::u32string& text, int pixelSize, int tracking) {
  const float outline = std::max(3.0f, static_cast<float>(pixelSize) * 0.05f);
  const int shadow = static_cast<int>(std::lround(outline * 1.2f));
  const Coverage letters = SetText(fonts, text, pixelSize, tracking, static_cast<int>(outline) + shadow + 2);
  if (letters.a.empty()) return {};
  const Coverage rim = Grow(letters, outline);
  const Colour light = Hex(0xFFF4D2), gold = tools::palette::kGold, deep = tools::palette::kGoldDark;
  eng::RgbaImage img;
  img.width = letters.w;
  img.height = letters.h;
  img.pixels.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);
  for (int y = 0; y < img.height; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(img.height - 1);
    const Colour fill = t < 0.5f ? tools::sdf::Mix(light, gold, t * 2) : tools::sdf::Mix(gold, deep, t * 2 - 1);
    for (int x = 0; x < img.width; ++x) {
      Colour c{0, 0, 0, 0};
      Over(c, tools::palette::kInk, 0.55f * rim.At(x - shadow, y - shadow));
      Over(c, tools::palette::kInk, rim.At(x, y));
      Over(c, fill, letters.At(x, y));
      const std::size_t at = (static_cast<std::size_t>(y) * img.width + x) * 4;
      const float rgba[4] = {c.r, c.g, c.b, c.a};
      for (int k = 0; k < 4; ++k)
        img.pixels[at + k] = static_cast<std::uint8_t>(std::lround(std::clamp(rgba[k], 0.0f, 1.0f) * 255));
    }
  }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wordmark-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  eng::Assets::SetRoots({root});
  eng::SdlFontBackend fonts;
  if (!fonts.ok()) {
    std::fprintf(stderr, "wordmark-art: %s\n", fonts.error().c_str());
    return 1;
  }
  const std::string meta = R"({"pixelsPerUnit": 100})";
  bool ok = true;
  for (const auto& [name, text, size, tracking] : {std::tuple{"Image/UI/Title/Wordmark_CN", U"灰刃", 96, 16},
                                                   std::tuple{"Image/UI/Title/Wordmark_EN", U"ASHBLADE", 76, 5}}) {
    const eng::RgbaImage img = Wordmark(fonts, text, size, tracking);
    ok &= !img.pixels.empty() && tools::WriteSprite(root, name, img, meta);
  }
  if (!ok) {
    std::fprintf(stderr, "wordmark-art: could not write every wordmark\n");
    return 1;
  }
  return 0;
}
