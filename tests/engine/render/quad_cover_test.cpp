// Large partly clear quads cut into the pieces worth drawing: every pixel that shows a visible
// texel is drawn once, with the uv it had in the whole quad, and only from solid texels when
// its piece draws without blending.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/quad_cover.hpp"

namespace {

using eng::QuadCover;
using eng::RgbaImage;
using eng::TexelRect;
using eng::Vertex;

// Clear rows at the top, a ragged skyline of solid texels over a solid base, a half-clear
// band and a few loose texels in the clear part.
RgbaImage Skyline(int w, int h) {
  RgbaImage im;
  im.width = w;
  im.height = h;
  im.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int top = 10 + (x * 7 % 11);
      std::uint8_t a = 0;
      if (y >= top) a = 255;
      if (y == h - 4) a = 128;
      if ((x == 3 && y == 1) || (x == w - 2 && y == 2)) a = 200;
      std::uint8_t* p = &im.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 5);
      p[1] = static_cast<std::uint8_t>(y * 9);
      p[2] = 77;
      p[3] = a;
    }
  return im;
}

std::uint8_t Alpha(const RgbaImage& im, int x, int y) {
  return im.pixels[(static_cast<std::size_t>(y) * im.width + x) * 4 + 3];
}

// A screen rectangle drawn with uvs (u0, v0) at its top left and (u1, v1) at its bottom right.
std::vector<Vertex> Rect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
  const eng::Color c{1, 0.9f, 0.8f, 1};
  return {{{x0, y1}, c, {u0, v1}}, {{x1, y1}, c, {u1, v1}}, {{x1, y0}, c, {u1, v0}}, {{x0, y0}, c, {u0, v0}}};
}

const int kQuad[6] = {0, 1, 2, 0, 2, 3};

struct Piece {
  float x0, y0, x1, y1, u0, v0, u1, v1;  // as drawn: corners may come mirrored
  bool solid;
};

std::vector<Piece> Pieces(const std::vector<Vertex>& v, bool solid) {
  std::vector<Piece> out;
  for (std::size_t i = 0; i + 3 < v.size(); i += 4)
    out.push_back({v[i].position.x, v[i].position.y, v[i + 2].position.x, v[i + 2].position.y, v[i].uv.x, v[i].uv.y,
                   v[i + 2].uv.x, v[i + 2].uv.y, solid});
  return out;
}

float Lerp(float a, float b, float f) { return a + (b - a) * f; }

TEST(QuadCoverTest, PiecesDrawEveryVisibleTexelOnceWithTheUvOfTheWholeQuad) {
  const int w = 40, h = 32;
  const RgbaImage im = Skyline(w, h);
  struct Case {
    const char* what;
    float u0, v0, u1, v1;  // at the quad's top left and bottom right
    TexelRect texels;
  };
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const Case cases[] = {
      {"whole texture", 0, 0, 1, 1, {0, 0, w, h}},
      {"mirrored across", 1, 0, 0, 1, {0, 0, w, h}},
      {"upside down", 0, 1, 1, 0, {0, 0, w, h}},
      {"a sprite's part of it", 8 / fw, 2 / fh, 36 / fw, 30 / fh, {8, 2, 36, 30}},
  };
  const float x0 = 13.25f, y0 = 7.0f, x1 = 413.25f, y1 = 487.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto quad = Rect(x0, y0, x1, y1, c.u0, c.v0, c.u1, c.v1);
    TexelRect texels;
    ASSERT_TRUE(eng::ScreenRectQuad(quad, kQuad, w, h, 1000, texels));
    EXPECT_EQ(texels, c.texels);
    const QuadCover cover = QuadCover::Of(im, texels);
    EXPECT_TRUE(cover.worthwhile);
    std::vector<Vertex> solid, blended;
    std::vector<int> solidIndices, blendedIndices;
    eng::SplitQuad(cover, quad, w, h, solid, solidIndices, blended, blendedIndices);
    EXPECT_EQ(solidIndices.size(), solid.size() / 4 * 6);
    EXPECT_EQ(blendedIndices.size(), blended.size() / 4 * 6);
    std::vector<Piece> pieces = Pieces(solid, true);
    for (const Piece& p : Pieces(blended, false)) pieces.push_back(p);
    // Pixel centres, every 3 px across and down, also landing on cut edges.
    for (float py = y0 + 0.5f; py < y1; py += 3)
      for (float px = x0 + 0.5f; px < x1; px += 3) {
        const float fx = (px - x0) / (x1 - x0), fy = (py - y0) / (y1 - y0);
        const float u = Lerp(c.u0, c.u1, fx), v = Lerp(c.v0, c.v1, fy);
        const int tx = std::min(w - 1, static_cast<int>(u * fw)), ty = std::min(h - 1, static_cast<int>(v * fh));
        int hits = 0;
        for (const Piece& p : pieces) {
          const float lx = std::min(p.x0, p.x1), hx = std::max(p.x0, p.x1);
          const float ly = std::min(p.y0, p.y1), hy = std::max(p.y0, p.y1);
          if (px < lx || px >= hx || py < ly || py >= hy) continue;
          ++hits;
          const float pu = Lerp(p.u0, p.u1, (px - p.x0) / (p.x1 - p.x0));
          const float pv = Lerp(p.v0, p.v1, (py - p.y0) / (p.y1 - p.y0));
          EXPECT_NEAR(pu, u, 1e-5f) << px << "," << py;
          EXPECT_NEAR(pv, v, 1e-5f) << px << "," << py;
          if (p.solid) {
            EXPECT_EQ(Alpha(im, tx, ty), 255) << "texel " << tx << "," << ty;
          }
        }
        if (Alpha(im, tx, ty) > 0) {
          EXPECT_EQ(hits, 1) << "texel " << tx << "," << ty << " at " << px << "," << py;
        } else {
          EXPECT_LE(hits, 1);
        }
      }
  }
}

TEST(QuadCoverTest, OnlyLargeScreenRectanglesInOneColourWithUvsOnTexelEdgesAreCut) {
  const auto plain = Rect(0, 0, 400, 300, 0, 0, 1, 1);
  auto turned = plain;
  turned[0].position.x += 5;  // no longer along the axes
  auto tinted = plain;
  tinted[2].color.a = 0.5f;
  const auto offEdge = Rect(0, 0, 400, 300, 0.01f, 0, 1, 1);
  const auto wrapping = Rect(0, 0, 400, 300, 0, 0, 2, 1);
  const auto small = Rect(0, 0, 20, 20, 0, 0, 1, 1);
  auto sideways = plain;  // uvs turned a quarter: u runs down the quad
  sideways[0].uv = {0, 0};
  sideways[1].uv = {0, 1};
  sideways[2].uv = {1, 1};
  sideways[3].uv = {1, 0};
  const int fan[6] = {0, 1, 2, 0, 1, 3};  // two triangles that do not cover the rectangle
  struct Case {
    const char* what;
    const std::vector<Vertex>& quad;
    const int* indices;
    bool cut;
  };
  const Case cases[] = {
      {"a plain rectangle", plain, kQuad, true}, {"turned", turned, kQuad, false},
      {"two colours", tinted, kQuad, false},     {"uv between texels", offEdge, kQuad, false},
      {"wrapping uvs", wrapping, kQuad, false},  {"small", small, kQuad, false},
      {"uvs turned", sideways, kQuad, false},    {"triangles over half of it", plain, fan, false},
  };
  for (const Case& c : cases) {
    TexelRect texels;
    EXPECT_EQ(eng::ScreenRectQuad(c.quad, std::span<const int>(c.indices, 6), 40, 24, 1000, texels), c.cut) << c.what;
  }
}

TEST(QuadCoverTest, ATextureWithLittleClearIsNotWorthCutting) {
  RgbaImage solid;
  solid.width = 16;
  solid.height = 16;
  solid.pixels.assign(std::size_t{16} * 16 * 4, 255);
  EXPECT_FALSE(QuadCover::Of(solid, {0, 0, 16, 16}).worthwhile);
  const QuadCover skyline = QuadCover::Of(Skyline(40, 32), {0, 0, 40, 32});
  EXPECT_TRUE(skyline.worthwhile);
  EXPECT_FALSE(skyline.solid.empty());
  EXPECT_FALSE(skyline.blended.empty());
}

}  // namespace
