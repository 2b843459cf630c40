#include "engine/ui/text_layout.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/text_format.hpp"
#include "engine/ui/font_face.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/null/null_font_backend.hpp"
#include "engine/ui/text_mesh.hpp"

namespace {

using eng::TextAlign;
using eng::TextLayout;
using eng::TextStyle;

// The null backend at size 10: ascent 8, line skip 10; Latin advances 5, CJK 10.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Fonts::SetBackend(nullptr); }
  void TearDown() override { eng::Fonts::SetBackend(nullptr); }

  static TextStyle Style(bool wrap = true) {
    TextStyle s;
    s.fontSize = 10;
    s.wrap = wrap;
    return s;
  }

  // Each line's characters joined by "|".
  static std::string Lines(const TextLayout& layout) {
    std::string out;
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
      if (l) out += "|";
      std::u16string line;
      const auto& tl = layout.lines[l];
      for (int g = tl.firstGlyph; g < tl.firstGlyph + tl.glyphCount; ++g)
        line.push_back(static_cast<char16_t>(layout.glyphs[static_cast<std::size_t>(g)].code));
      out += eng::FromUtf16(line);
    }
    return out;
  }
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenCjk) {
  struct Case {
    const char* text;
    float width;
    const char* lines;
  };
  const Case cases[] = {
      {"hello world", 100, "hello world"},
      {"hello world", 40, "hello|world"},
      {"hello world", 25, "hello|world"},        // a line exactly as wide as the box fits
      {"hello world", 24, "hell|o|worl|d"},      // a word wider than the box breaks inside
      {"a   b", 5, "a|b"},                       // the spaces hang at the line's end
      {"a\tb", 100, "a b"},                      // a tab is a space
      {"中文字符测试", 30, "中文字|符测试"},     // any two CJK characters may part
      {"中文，中文", 20, "中|文，|中文"},        // "，" never starts a line
      {"（中文）", 20, "（中|文）"},             // "（" never ends one
      {"使用Skill技能", 40, "使用|Skill技|能"},  // Latin words break only next to CJK
      {"金币+100", 25, "金币|+100"},
      {"a\nb", 100, "a|b"},
      {"a\r\nb\rc", 100, "a|b|c"},
      {"a\n", 100, "a|"},
      {"\n\n", 100, "||"},
      {"x", 0, "x"},  // a line always takes one character
  };
  for (const Case& c : cases) {
    const TextLayout layout = eng::LayoutText(eng::PlainTextSpans(c.text), Style(), {c.width, 100});
    EXPECT_EQ(Lines(layout), c.lines) << c.text << " at " << c.width;
  }
}

TEST_F(TextLayoutTest, WithoutWrapOnlyLineBreaksSplit) {
  const TextLayout layout = eng::LayoutText(eng::PlainTextSpans("hello world\n中文"), Style(false), {10, 10});
  EXPECT_EQ(Lines(layout), "hello world|中文");
  EXPECT_EQ(layout.width, 55);
}

TEST_F(TextLayoutTest, PreferredHeightOfWrappedText) {
  struct Case {
    const char* text;
    bool rich;
    float width;
    float lineSpacing;
    int height;
  };
  const Case cases[] = {
      {"", false, 100, 1, 0},
      {"a", false, 100, 1, 10},
      {"a\nb", false, 100, 1, 20},
      {"a\n", false, 100, 1, 20},
      {"hello world", false, 40, 1, 20},
      {"一二三四五六七八九十", false, 40, 1, 30},
      {"一二三四五六七八九十", false, 39, 1, 40},
      {"一二三四五六七八九十", false, 40, 1.5f, 40},  // 15 + 15 + the last line's full 10
      {"a\nb", false, 100, 0, 10},
      {"<size=20>big</size>\nsmall", true, 100, 1, 30},  // each line as tall as its largest size
      {"<size=20>\n</size>x", true, 100, 1, 30},         // an empty line takes its line break's size
      {"<color=#ff0000>一二三四五</color>六七八", true, 40, 1, 20},
  };
  for (const Case& c : cases) {
    TextStyle style = Style();
    style.lineSpacing = c.lineSpacing;
    const auto spans = c.rich ? eng::ParseRichText(c.text) : eng::PlainTextSpans(c.text);
    EXPECT_EQ(eng::LayoutText(spans, style, {c.width, 0}).height, c.height) << c.text << " at " << c.width;
  }
}

TEST_F(TextLayoutTest, AlignsInTheBox) {
  struct Case {
    TextAlign align;
    int x, baseline;
  };
  // "ab" is 10 wide and 10 tall in a 100 x 50 box; the baseline is 8 below the line's top.
  const Case cases[] = {
      {TextAlign::TopLeft, 0, 8},       {TextAlign::Top, 45, 8},
      {TextAlign::TopRight, 90, 8},     {TextAlign::Left, 0, 28},
      {TextAlign::Center, 45, 28},      {TextAlign::Right, 90, 28},
      {TextAlign::BottomLeft, 0, 48},   {TextAlign::Bottom, 45, 48},
      {TextAlign::BottomRight, 90, 48}, {static_cast<TextAlign>(200), 0, 8},  // out of range from data: top left
  };
  for (const Case& c : cases) {
    TextStyle style = Style();
    style.align = c.align;
    const TextLayout layout = eng::LayoutText(eng::PlainTextSpans("ab"), style, {100, 50});
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_EQ(layout.glyphs[0].x, c.x) << static_cast<int>(c.align);
    EXPECT_EQ(layout.glyphs[1].x, c.x + 5);
    EXPECT_EQ(layout.glyphs[0].baseline, c.baseline) << static_cast<int>(c.align);
  }
}

TEST_F(TextLayoutTest, LinesAlignOnTheirOwnWidth) {
  TextStyle style = Style();
  style.align = TextAlign::Right;
  const TextLayout layout = eng::LayoutText(eng::PlainTextSpans("abcd ab"), style, {20, 20});
  ASSERT_EQ(Lines(layout), "abcd|ab");
  EXPECT_EQ(layout.lines[0].x, 0);
  EXPECT_EQ(layout.lines[1].x, 10);
  EXPECT_EQ(layout.lines[1].width, 10);
}

TEST_F(TextLayoutTest, MixedSizesShareOneBaseline) {
  const TextLayout layout = eng::LayoutText(eng::ParseRichText("<size=20>A</size>b"), Style(), {100, 100});
  ASSERT_EQ(layout.glyphs.size(), 2u);
  EXPECT_EQ(layout.glyphs[0].baseline, 16);
  EXPECT_EQ(layout.glyphs[1].baseline, 16);
  EXPECT_EQ(layout.glyphs[1].x, 10);
  EXPECT_EQ(layout.height, 20);
  EXPECT_EQ(layout.faces.size(), 2u);
}

// Kerning comes from the font, applies only inside a line and never between a line's last
// character and the next line's first.
class KerningBackend : public eng::FontBackend {
 public:
  eng::Result<std::unique_ptr<eng::FontRasterizer>> Open(std::string_view path, int size) override {
    auto inner = eng::NullFontBackend().Open(path, size);
    return std::unique_ptr<eng::FontRasterizer>(std::make_unique<Kerned>(std::move(inner).Value()));
  }

 private:
  struct Kerned : eng::FontRasterizer {
    explicit Kerned(std::unique_ptr<eng::FontRasterizer> in) : inner(std::move(in)) {}
    eng::FontVerticalMetrics VerticalMetrics() const override { return inner->VerticalMetrics(); }
    eng::GlyphMetrics Metrics(char32_t c) override { return inner->Metrics(c); }
    int Kerning(char32_t l, char32_t r) override { return l == U'A' && r == U'V' ? -2 : 0; }
    bool Rasterise(char32_t c, eng::GlyphBitmap& out) override { return inner->Rasterise(c, out); }
    std::unique_ptr<eng::FontRasterizer> inner;
  };
};

TEST_F(TextLayoutTest, KerningTightensPairsWithinALine) {
  eng::Fonts::SetBackend(std::make_unique<KerningBackend>());
  TextLayout layout = eng::LayoutText(eng::PlainTextSpans("AVA"), Style(), {100, 100});
  ASSERT_EQ(layout.glyphs.size(), 3u);
  EXPECT_EQ(layout.glyphs[1].x, 3);
  EXPECT_EQ(layout.width, 13);
  // "AV" kerned is 8 wide, so it fits in 8; unkerned it would not.
  EXPECT_EQ(Lines(eng::LayoutText(eng::PlainTextSpans("AV"), Style(), {8, 100})), "AV");
  layout = eng::LayoutText(eng::PlainTextSpans("AAV"), Style(), {10, 100});
  ASSERT_EQ(Lines(layout), "AA|V");
  EXPECT_EQ(layout.glyphs[2].x, 0);
}

TEST_F(TextLayoutTest, AFontsKerningStaysWithinItsSizeAndIsAskedOncePerPair) {
  struct Wild : eng::FontRasterizer {
    eng::FontVerticalMetrics VerticalMetrics() const override { return {8, 2, 10}; }
    eng::GlyphMetrics Metrics(char32_t) override { return {}; }
    int Kerning(char32_t l, char32_t) override {
      ++asked;
      return l == U'A' || l == U'\u00e9' ? 1000000 : -1000000;
    }
    bool Rasterise(char32_t, eng::GlyphBitmap&) override { return false; }
    int asked = 0;
  };
  auto wild = std::make_unique<Wild>();
  const Wild& font = *wild;
  eng::FontFace face("Fonts/wild", 10, std::move(wild));
  struct Case {
    char32_t left, right;
    int kerning;
  };
  // ASCII pairs and pairs past it are kept apart; both are bounded the same way.
  for (const Case& c :
       {Case{U'A', U'V', 10}, Case{U'V', U'A', -10}, Case{U'\u00e9', U'A', 10}, Case{U'V', U'\u00e9', -10}})
    for (int twice = 0; twice < 2; ++twice) EXPECT_EQ(face.Kerning(c.left, c.right), c.kerning);
  EXPECT_EQ(font.asked, 4);
}

TEST_F(TextLayoutTest, MissingFontGivesNoGlyphsAndOneError) {
  struct Failing : eng::FontBackend {
    eng::Result<std::unique_ptr<eng::FontRasterizer>> Open(std::string_view, int) override {
      return eng::Fail("no font file");
    }
  };
  eng::Fonts::SetBackend(std::make_unique<Failing>());
  eng::LogCapture log;
  TextStyle style = Style();
  style.font = "Fonts/none";
  for (int i = 0; i < 3; ++i) {
    const TextLayout layout = eng::LayoutText(eng::PlainTextSpans("abc"), style, {100, 100});
    EXPECT_TRUE(layout.fontMissing);
    EXPECT_TRUE(layout.glyphs.empty());
    EXPECT_EQ(layout.height, 0);
  }
  EXPECT_EQ(log.Count("fonts: cannot open \"Fonts/none\" at size 10: no font file"), 1);
}

TEST_F(TextLayoutTest, ExtremeInputStaysInRange) {
  TextStyle style = Style();
  style.lineSpacing = 1e30f;
  style.fontSize = 100000;  // clamped to the largest size
  const TextLayout layout = eng::LayoutText(eng::PlainTextSpans("a\nb\nc"), style, {1e30f, -1e30f});
  EXPECT_EQ(layout.faces.front()->pixelSize(), eng::kMaxFontSize);
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_EQ(layout.lines[2].top, layout.lines[1].top);  // tops stop at the pixel bound
}

TEST_F(TextLayoutTest, MeshTintsAndKeepsTagColours) {
  const TextLayout layout = eng::LayoutText(eng::ParseRichText("a<color=#FF000080>b</color> c"), Style(), {100, 100});
  eng::GlyphAtlas atlas(64, 2);
  eng::TextMesh mesh;
  eng::BuildTextMesh(layout, eng::Color(0, 1, 0, 0.5f), atlas, mesh);
  // The space draws nothing: three quads on one page.
  ASSERT_EQ(mesh.quads.size(), 3u);
  ASSERT_EQ(mesh.textures.size(), 1u);
  EXPECT_EQ(mesh.quads[0].color, eng::Color(0, 1, 0, 0.5f));
  EXPECT_EQ(mesh.quads[1].color, eng::Color(1, 0, 0, 128 / 255.0f * 0.5f));
  EXPECT_EQ(mesh.quads[2].color, eng::Color(0, 1, 0, 0.5f));
  // A null-font glyph is a box one pixel inside its advance, from the baseline up to the ascent.
  EXPECT_EQ(mesh.quads[1].x0, 6);
  EXPECT_EQ(mesh.quads[1].x1, 9);
  EXPECT_EQ(mesh.quads[1].y0, 0);
  EXPECT_EQ(mesh.quads[1].y1, 8);
}

}  // namespace
