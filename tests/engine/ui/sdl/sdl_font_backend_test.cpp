#include "engine/ui/sdl/sdl_font_backend.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/ui/text_mesh.hpp"

namespace {

// The real font through SDL2_ttf, with no window and no video driver: what headless runs get.
class SdlFontBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<eng::SdlFontBackend>();
    ASSERT_TRUE(backend->ok()) << backend->error();
    eng::Fonts::SetBackend(std::move(backend));
  }
  void TearDown() override { eng::Fonts::SetBackend(nullptr); }

  static eng::TextStyle Style(int size) {
    eng::TextStyle s;
    s.fontSize = size;
    return s;
  }
};

TEST_F(SdlFontBackendTest, TheBuiltFontLoadsByResourcePath) {
  auto face = eng::Fonts::Face(eng::kDefaultFontPath, 24);
  ASSERT_NE(face, nullptr);
  const auto& m = face->VerticalMetrics();
  EXPECT_EQ(m.ascent, 23);
  EXPECT_EQ(m.descent, 5);
  EXPECT_EQ(m.lineSkip, 29);
  EXPECT_EQ(face->Metrics(U'中').advance, 24);
  EXPECT_EQ(face->Metrics(U'A').advance, 15);
  // Sizes share one copy of the file but are faces of their own.
  EXPECT_NE(eng::Fonts::Face(eng::kDefaultFontPath, 45), face);
  EXPECT_EQ(eng::Fonts::Face(eng::kDefaultFontPath, 24), face);
}

TEST_F(SdlFontBackendTest, PreferredHeightOfWrappedChineseComesFromTheFont) {
  struct Case {
    const char* text;
    float width;
    int lines;
  };
  // At size 24 every ideograph advances 24 and a line is 29 tall.
  const Case cases[] = {
      {"一二三四五六七八九十", 1000, 1}, {"一二三四五六七八九十", 240, 1},  {"一二三四五六七八九十", 239, 2},
      {"一二三四五六七八九十", 96, 3},   {"攻击力提高，持续时间。", 96, 3},  // "，" stays on the line it follows
  };
  for (const Case& c : cases) {
    const auto layout = eng::LayoutText(eng::PlainTextSpans(c.text), Style(24), {c.width, 0});
    EXPECT_EQ(static_cast<int>(layout.lines.size()), c.lines) << c.text << " at " << c.width;
    EXPECT_EQ(layout.height, 29 * c.lines) << c.text << " at " << c.width;
  }
}

// Our glyphs, placed by our layout from the atlas, give the very pixels SDL2_ttf draws for the
// same text in one go (text without kerning, so shaping cannot differ).
TEST_F(SdlFontBackendTest, AtlasGlyphsMatchSdlTtfRendering) {
  const char* text = "中文 1234 Ag,j";
  const auto layout = eng::LayoutText(eng::PlainTextSpans(text), Style(24), {1000, 100});
  eng::GlyphAtlas atlas;
  eng::TextMesh mesh;
  eng::BuildTextMesh(layout, eng::Color::White(), atlas, mesh);

  ASSERT_EQ(TTF_Init(), 0);
  auto file = eng::Assets::Resolve(eng::kDefaultFontPath, std::vector<std::string>{".ttc"});
  ASSERT_TRUE(file);
  TTF_Font* font = TTF_OpenFontIndex(file->string().c_str(), 24, 0);
  ASSERT_NE(font, nullptr);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
  ASSERT_NE(rendered, nullptr);
  SDL_Surface* want = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  ASSERT_NE(want, nullptr);

  std::vector<std::uint8_t> ours(static_cast<std::size_t>(want->w) * want->h, 0);
  const eng::Texture& page = *mesh.textures.at(0);
  for (const eng::TextQuad& q : mesh.quads) {
    const int u = static_cast<int>(q.u0 * static_cast<float>(page.width()) + 0.5f);
    const int v = static_cast<int>(q.v0 * static_cast<float>(page.height()) + 0.5f);
    for (int y = static_cast<int>(q.y0); y < static_cast<int>(q.y1); ++y)
      for (int x = static_cast<int>(q.x0); x < static_cast<int>(q.x1); ++x) {
        if (x < 0 || y < 0 || x >= want->w || y >= want->h) continue;
        const float a = page.GetPixel(u + x - static_cast<int>(q.x0), v + y - static_cast<int>(q.y0)).a;
        ours[static_cast<std::size_t>(y) * want->w + x] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
      }
  }
  int differing = 0;
  for (int y = 0; y < want->h; ++y)
    for (int x = 0; x < want->w; ++x) {
      const auto* p =
          static_cast<const std::uint8_t*>(want->pixels) + std::ptrdiff_t{y} * want->pitch + std::ptrdiff_t{x} * 4;
      if (p[3] != ours[static_cast<std::size_t>(y) * want->w + x]) ++differing;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(layout.width, want->w);
  SDL_FreeSurface(want);
  SDL_FreeSurface(rendered);
  TTF_CloseFont(font);
  TTF_Quit();
}

TEST_F(SdlFontBackendTest, MissingAndBrokenFontsAreLoggedOnce) {
  eng::LogCapture log;
  EXPECT_EQ(eng::Fonts::Face("Fonts/none", 24), nullptr);
  EXPECT_EQ(eng::Fonts::Face("Fonts/none", 24), nullptr);
  EXPECT_EQ(log.Count("fonts: cannot open \"Fonts/none\" at size 24: no font file"), 1);
  // A file that is no font: the startup setting, named with its extension.
  EXPECT_EQ(eng::Fonts::Face("startup.json", 24), nullptr);
  EXPECT_TRUE(log.HasError("fonts: cannot open \"startup.json\" at size 24: not a font SDL2_ttf can read"));
}

}  // namespace
