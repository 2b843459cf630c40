/*
 * Checks how the glyph atlas caches, places and discards glyphs, using the pixels that fonts draw
 * without a backend. Each test lays out a short text, builds a mesh from it against its own small
 * atlas, and then compares quads, page pixels and epochs. A mesh is current only while its
 * atlasEpoch equals the atlas's Epoch().
 */
#include "engine/ui/font_atlas.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/ui/text_mesh.hpp"

namespace {

class FontAtlasTest : public ::testing::Test {
 protected:
  // The backend is shared by the whole process, so it is cleared before and after each test.
  void SetUp() override { eng::Fonts::SetBackend(nullptr); }
  void TearDown() override { eng::Fonts::SetBackend(nullptr); }

  static eng::TextLayout Layout(const char* text) {
    eng::TextStyle style;
    style.fontSize = 10;
    return eng::LayoutText(eng::PlainTextSpans(text), style, {1000, 100});
  }
};

TEST_F(FontAtlasTest, EachGlyphIsRasterisedOnce) {
  eng::GlyphAtlas atlas;
  eng::TextMesh a, b;
  eng::BuildTextMesh(Layout("1234"), eng::Color::White(), atlas, a);
  EXPECT_EQ(atlas.RasterisedCount(), 4u);
  // New numbers from the same digits, and rebuilding, rasterise nothing new.
  eng::BuildTextMesh(Layout("4321 1"), eng::Color::White(), atlas, b);
  eng::BuildTextMesh(Layout("1234"), eng::Color::White(), atlas, a);
  EXPECT_EQ(atlas.RasterisedCount(), 5u);  // the space, once
  EXPECT_EQ(a.atlasEpoch, atlas.Epoch());
}

TEST_F(FontAtlasTest, QuadsSampleTheirGlyphsPixels) {
  eng::GlyphAtlas atlas(64, 1);
  eng::TextMesh mesh;
  eng::BuildTextMesh(Layout("ab中"), eng::Color::White(), atlas, mesh);
  ASSERT_EQ(mesh.quads.size(), 3u);
  // The atlas is limited to one page, so every quad samples textures[0].
  const eng::Texture& page = *mesh.textures[0];
  for (const eng::TextQuad& q : mesh.quads) {
    const int x0 = static_cast<int>(q.u0 * 64), y0 = static_cast<int>(q.v0 * 64);
    const int x1 = static_cast<int>(q.u1 * 64), y1 = static_cast<int>(q.v1 * 64);
    // One page pixel maps to one layout unit, so the size must match in both. u1 and v1 lie just
    // past the glyph, whose last pixel is x1 - 1, y1 - 1.
    EXPECT_EQ(x1 - x0, static_cast<int>(q.x1 - q.x0));
    EXPECT_EQ(y1 - y0, static_cast<int>(q.y1 - q.y0));
    // Null glyphs are solid: full inside, clear white in the padding around.
    EXPECT_EQ(page.GetPixel(x0, y0), eng::Color(1, 1, 1, 1));
    EXPECT_EQ(page.GetPixel(x1 - 1, y1 - 1), eng::Color(1, 1, 1, 1));
    EXPECT_EQ(page.GetPixel(x0 - 1, y0), eng::Color(1, 1, 1, 0));
    EXPECT_EQ(page.GetPixel(x1, y1), eng::Color(1, 1, 1, 0));
  }
}

TEST_F(FontAtlasTest, AFullAtlasStartsOverAndOldMeshesGoStale) {
  // A 32-pixel page holds 18 size-10 Latin glyphs (5 x 10 with padding).
  eng::GlyphAtlas atlas(32, 1);
  eng::TextMesh first, second;
  // Six 5-pixel cells fit across 32 and three 10-pixel rows fit down, so these 18 letters fill the
  // page and the next new glyph finds no room.
  eng::BuildTextMesh(Layout("abcdefghijklmnopqr"), eng::Color::White(), atlas, first);
  ASSERT_EQ(first.quads.size(), 18u);
  const std::uint32_t epoch = atlas.Epoch();
  // Must exist before the build that overflows, or the message is missed.
  eng::LogCapture log;
  eng::BuildTextMesh(Layout("s"), eng::Color::White(), atlas, second);
  EXPECT_EQ(atlas.Epoch(), epoch + 1);
  EXPECT_NE(first.atlasEpoch, atlas.Epoch());
  EXPECT_EQ(second.atlasEpoch, epoch);  // the atlas started over while it was built
  EXPECT_EQ(second.quads.size(), 1u);
  EXPECT_EQ(log.Count("fonts: the glyph atlas is full; starting it over"), 1);
  // The stale mesh still holds its page, pixels intact, until it is rebuilt.
  EXPECT_NE(first.textures[0], atlas.Page(0));
  EXPECT_EQ(
      first.textures[0]->GetPixel(static_cast<int>(first.quads[0].u0 * 32), static_cast<int>(first.quads[0].v0 * 32)).a,
      1.0f);
  // second carries the old epoch and so counts as stale too. Building it again finds room, and the
  // epochs agree.
  eng::BuildTextMesh(Layout("s"), eng::Color::White(), atlas, second);
  EXPECT_EQ(second.atlasEpoch, atlas.Epoch());
}

TEST_F(FontAtlasTest, GlyphsLargerThanAPageAreSkipped) {
  eng::GlyphAtlas atlas(16, 1);
  eng::TextStyle style;
  style.fontSize = 40;
  eng::TextMesh mesh;
  eng::BuildTextMesh(eng::LayoutText(eng::PlainTextSpans("ab"), style, {100, 100}), eng::Color::White(), atlas, mesh);
  EXPECT_TRUE(mesh.quads.empty());
  // A skipped glyph leaves no page behind.
  EXPECT_EQ(atlas.PageCount(), 0);
}

}  // namespace
