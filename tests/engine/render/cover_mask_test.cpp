// What later opaque rectangles cover, so that a draw they hide is left out and one they hide only
// partly is kept: a pixel is covered when its centre lies inside, and a draw is hidden only when
// every pixel it may touch is covered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/cover_mask.hpp"
#include "engine/render/texel_opacity.hpp"

namespace {

using eng::ClipRect;
using eng::CoverMask;
using eng::ScreenBox;
using eng::Vertex;

// A box that touches no pixel counts as hidden, and only otherwise is the mask asked about the
// touched pixels. The order matters: pixels holds a range to ask about only after Touched has
// returned true.
bool Hidden(const CoverMask& mask, const ScreenBox& box, const std::optional<ClipRect>& clip = std::nullopt) {
  ClipRect pixels;
  return !mask.Touched(box, clip, pixels) || mask.Covers(pixels);
}

// Two opaque rectangles cover x 10 to 70 and y 10 to 40 between them, and each box is then judged
// against their union.
TEST(CoverMaskTest, ADrawIsLeftOutOnlyWhenEveryPixelItMayTouchIsCovered) {
  CoverMask mask;
  mask.Reset(100, 60);
  mask.AddOpaque({10, 10, 50, 40}, std::nullopt);
  // The box ends at 80.3 but the clip ends at 70, so pixels 70 to 79 stay uncovered although the
  // rectangle spans them.
  mask.AddOpaque({50, 10, 80.3f, 40}, ClipRect{0, 0, 70, 60});  // drawn under a clip: covers up to x 70
  struct Case {
    const char* what;
    ScreenBox box;
    bool hidden;
  };
  const float nan = std::nanf("");
  // Boxes are corners x0, y0, x1, y1. Pixel 9 has its centre at 9.5: a box starting at 9.6 misses
  // it and begins with pixel 10, which is covered, while one starting at 9.5 touches it and must
  // be kept. Likewise a box ending at y 41 takes in the centre 40.5 of row 40, just below the
  // covered rows.
  const Case cases[] = {
      {"inside one rectangle", {12, 12, 40, 30}, true},
      {"the same rectangle", {10, 10, 50, 40}, true},
      {"across two that meet", {20, 15, 65, 35}, true},
      {"short of a covered pixel's centre", {9.6f, 12, 30, 30}, true},
      {"out past the clip of the one above", {60, 15, 75, 35}, false},
      {"one row further down", {10, 10, 50, 41}, false},
      {"reaching a pixel centre outside", {9.5f, 12, 30, 30}, false},
      {"off the frame: nothing to draw", {200, 10, 300, 20}, true},
      {"not a number: may touch anything", {nan, nan, nan, nan}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Hidden(mask, c.box), c.hidden) << c.what;
  // A draw's own clip limits what it may touch.
  EXPECT_TRUE(Hidden(mask, {60, 15, 75, 35}, ClipRect{0, 0, 70, 60}));
  // A rectangle whose edges fall short of pixel centres covers only the centres inside it.
  mask.Reset(100, 60);
  // From 10.4 to 20.6 the centres inside run from 10.5 to 20.5, which are pixels 10 to 20. A width
  // of 11 from x 10 fits exactly, and a width of 12 adds pixel 21, whose centre is outside.
  mask.AddOpaque({10.4f, 10.4f, 20.6f, 20.6f}, std::nullopt);
  EXPECT_TRUE(mask.Covers({10, 10, 11, 11}));
  EXPECT_FALSE(mask.Covers({10, 10, 12, 11}));
}

// The mask is turned round here: the returned rectangles must stay inside the area, hold every
// uncovered pixel and not overlap one another.
TEST(CoverMaskTest, RectanglesAroundWhatShowsHoldEveryPixelNotCovered) {
  CoverMask mask;
  const int w = 200, h = 120;
  mask.Reset(w, h);
  // A skyline of opaque rectangles, ragged against the 16-pixel cells, and one loose block.
  for (int i = 0; i < 10; ++i)
    mask.AddOpaque({i * 20.0f, 40.0f + static_cast<float>(i * 7 % 30), i * 20.0f + 20, 120}, std::nullopt);
  mask.AddOpaque({100, 0, 160, 20}, std::nullopt);
  // ClipRect is x, y, width, height, so this runs to x 193 and y 117. None of its edges is a
  // multiple of 16, which also tries cells cut by the border.
  const ClipRect area{3, 2, 190, 115};
  std::vector<ClipRect> shown;
  mask.Uncovered(area, 16, shown);
  ASSERT_FALSE(shown.empty());
  long total = 0;
  for (const ClipRect& r : shown) {
    EXPECT_GE(r.x, area.x);
    EXPECT_GE(r.y, area.y);
    EXPECT_LE(r.x + r.w, area.x + area.w);
    EXPECT_LE(r.y + r.h, area.y + area.h);
    // A rectangle may hold some covered pixels, but one that is covered entirely would be wasted
    // drawing.
    EXPECT_FALSE(mask.Covers(r));
    total += static_cast<long>(r.w) * r.h;
  }
  // Returning the whole area would pass the other checks, so the sum must also stay below 16387 of
  // its 21850 pixels.
  EXPECT_LT(total, static_cast<long>(area.w) * area.h * 3 / 4);
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) {
      int in = 0;
      // Right and bottom edges are exclusive, so rectangles that merely meet do not both count a
      // pixel.
      for (const ClipRect& r : shown) in += x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h ? 1 : 0;
      if (!mask.Covers({x, y, 1, 1})) {
        EXPECT_EQ(in, 1) << "pixel " << x << "," << y << " not covered";
      } else {
        // Covered pixels may be included for the sake of simpler rectangles, but still at most
        // once.
        EXPECT_LE(in, 1) << "pixel " << x << "," << y;
      }
    }
}

TEST(CoverMaskTest, OnlyQuadsOverARectangleAlongTheAxesCountAsRectangles) {
  const eng::Color c{1, 1, 1, 1};
  auto quad = [&](eng::Vec2 a, eng::Vec2 b, eng::Vec2 d, eng::Vec2 e) {
    return std::vector<Vertex>{
        {{a.x, a.y}, c, {0, 0}}, {{b.x, b.y}, c, {1, 0}}, {{d.x, d.y}, c, {1, 1}}, {{e.x, e.y}, c, {0, 1}}};
  };
  const auto square = quad({0, 0}, {8, 0}, {8, 6}, {0, 6});
  struct Case {
    const char* what;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    bool rect;
  };
  // The triangles must share a diagonal, 0-2 or 1-3, to fill the rectangle. With 0, 1, 2 and 0, 1,
  // 3 both stand on the top side, overlap there and leave the bottom middle open.
  const Case cases[] = {
      {"two triangles across a diagonal", square, {0, 1, 2, 0, 2, 3}, true},
      {"across the other diagonal, wound the other way", square, {1, 0, 3, 1, 3, 2}, true},
      {"two triangles along a side", square, {0, 1, 2, 0, 1, 3}, false},
      {"one triangle twice", square, {0, 1, 2, 0, 1, 2}, false},
      {"turned", quad({4, 0}, {8, 3}, {4, 6}, {0, 3}), {0, 1, 2, 0, 2, 3}, false},
      {"a corner missing", quad({0, 0}, {8, 0}, {8, 6}, {8, 6}), {0, 1, 2, 0, 2, 3}, false},
      {"flat", quad({0, 0}, {8, 0}, {8, 0}, {0, 0}), {0, 1, 2, 0, 2, 3}, false},
  };
  for (const Case& k : cases) {
    ScreenBox box;
    EXPECT_EQ(eng::ScreenRect(k.vertices, k.indices, box), k.rect) << k.what;
    // The box is compared only for accepted quads; nothing is expected of it after a refusal.
    if (k.rect) {
      EXPECT_EQ(box.x0, 0);
      EXPECT_EQ(box.x1, 8);
      EXPECT_EQ(box.y1, 6);
    }
  }
}

TEST(CoverMaskTest, AQuadIsOpaqueOnlyWhenEveryTexelItMaySampleIs) {
  eng::RgbaImage im;
  im.width = 16;
  im.height = 8;
  im.pixels.assign(static_cast<std::size_t>(im.width) * im.height * 4, 255);
  // Column 5, row 3: (3 * 16 + 5) * 4 + 3 is byte 215, the alpha of that texel.
  im.pixels[(static_cast<std::size_t>(3) * im.width + 5) * 4 + 3] = 254;  // one texel not quite opaque
  eng::TexelOpacity opacity;
  opacity.Build(im);
  const eng::Color c{1, 1, 1, 1};
  auto uvs = [&](float u0, float v0, float u1, float v1) {
    return std::vector<Vertex>{
        {{0, 0}, c, {u0, v0}}, {{9, 0}, c, {u1, v0}}, {{9, 9}, c, {u1, v1}}, {{0, 9}, c, {u0, v1}}};
  };
  struct Case {
    const char* what;
    float u0, v0, u1, v1;  // in texels
    bool bilinear, opaque;
  };
  // Unfiltered, u from 0 to 5 reads columns 0 to 4. Filtering at u 5 mixes the texels centred on
  // 4.5 and 5.5, so it reaches column 5. The mirrored case spans exactly the one faint texel with
  // its ends swapped, so the range has to be put in order first.
  const Case cases[] = {
      {"the texels left of it", 0, 0, 5, 8, false, true},
      {"the same, filtered: reads it", 0, 0, 5, 8, true, false},
      {"over it", 4, 2, 6, 4, false, false},
      {"the rows below it", 0, 4, 16, 8, false, true},
      {"mirrored over it", 6, 4, 5, 3, false, false},
      {"past the edge: clamped", 8, 4, 20, 12, false, true},
  };
  for (const Case& k : cases) {
    // 16 and 8 are powers of two, so these divisions are exact and the uvs land precisely on texel
    // edges.
    const auto quad = uvs(k.u0 / 16, k.v0 / 8, k.u1 / 16, k.v1 / 8);
    EXPECT_EQ(opacity.Opaque(eng::SampledTexels(quad, im.width, im.height, k.bilinear)), k.opaque) << k.what;
  }
  const float nan = std::nanf("");
  // With a uv that is not a number the sampled texels are unknown, so the answer must be not
  // opaque.
  EXPECT_FALSE(opacity.Opaque(eng::SampledTexels(uvs(nan, 0, 1, 1), im.width, im.height, false)));
}

}  // namespace
