// Small textures drawn from shared pages: every pixel where the draw's uvs lead, edges repeated
// round each slot, and the textures that must draw from their own pixels left out.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/null/null_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/texture_atlas.hpp"

namespace {

using eng::AtlasPlace;
using eng::Texture;
using eng::TextureAtlas;
using eng::Vertex;

// The same size and seed give the same pixels on every run. Each step of the generator wraps
// modulo 2^32, and the top byte is taken because the low bits of such a generator repeat after a
// short cycle. Alpha is filled like the colours, so a lost alpha channel shows up too.
std::shared_ptr<Texture> Noise(int w, int h, std::uint32_t seed) {
  auto t = std::make_shared<Texture>(w, h);
  for (auto& b : t->editImage().pixels) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(seed >> 24);
  }
  return t;
}

// A unit square with its corners listed in order round the edge. The default uvs cover a texture
// exactly once; a u1 of 3 asks for three repeats side by side.
std::vector<Vertex> Quad(float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
  return {{{0, 0}, eng::Color::White(), {u0, v0}},
          {{1, 0}, eng::Color::White(), {u1, v0}},
          {{1, 1}, eng::Color::White(), {u1, v1}},
          {{0, 1}, eng::Color::White(), {u0, v1}}};
}

// The page pixel a point-sampled uv reads.
const std::uint8_t* PagePixel(const AtlasPlace& p, float u, float v) {
  // Map turns a uv of the packed texture into a uv of the page. Scaled by the page's size and
  // truncated, it names the pixel that holds the point. The place must have a texture, since the
  // page's size is read from it.
  const eng::Vec2 uv = p.Map({u, v});
  const int x = static_cast<int>(uv.x * static_cast<float>(p.texture->width()));
  const int y = static_cast<int>(uv.y * static_cast<float>(p.texture->height()));
  return &p.texture->image().pixels[(static_cast<std::size_t>(y) * p.texture->width() + x) * 4];
}

bool SamePixel(const std::uint8_t* a, const std::uint8_t* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

TEST(TextureAtlasTest, PackedTexturesKeepEveryPixelAndRepeatTheirEdges) {
  TextureAtlas atlas;
  struct Size {
    int w, h;
  };
  // The list mixes a single pixel, odd sizes and strips 256 long in either direction, and all
  // seven still have to fit one page.
  const Size sizes[] = {{1, 1}, {3, 5}, {17, 9}, {256, 2}, {2, 256}, {64, 64}, {200, 120}};
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<AtlasPlace> places;
  const auto quad = Quad();
  for (const Size& s : sizes) {
    // The seed comes from the size (3x5 gives 3005), so no two textures hold the same noise and a
    // mixed-up slot cannot pass. The vector also keeps each texture alive, because the atlas is
    // handed only a raw pointer.
    textures.push_back(Noise(s.w, s.h, static_cast<std::uint32_t>(s.w * 1000 + s.h)));
    places.push_back(atlas.Place(textures.back().get(), quad, eng::BlendMode::Alpha));
    // Getting the texture itself back means it was not packed. The checks below would then compare
    // it with itself, so the test stops here.
    ASSERT_NE(places.back().texture, textures.back().get()) << s.w << "x" << s.h << " is packed";
  }
  EXPECT_EQ(atlas.pageCount(), 1);
  // Checked after every texture went in, so a later one overwrote nothing.
  for (std::size_t i = 0; i < textures.size(); ++i) {
    SCOPED_TRACE(testing::Message() << sizes[i].w << "x" << sizes[i].h);
    const Texture& t = *textures[i];
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    // Wrong pixels are counted and reported once, since 200x120 alone would otherwise print up to
    // 24000 failures.
    int wrong = 0;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        const std::uint8_t* want = &t.image().pixels[(static_cast<std::size_t>(y) * t.width() + x) * 4];
        // The half aims at the pixel's centre: column 2 of 3 is u = 2.5 / 3 = 0.833, well away
        // from a boundary where rounding could pick the neighbour.
        if (!SamePixel(PagePixel(places[i], (x + 0.5f) / w, (y + 0.5f) / h), want)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "pixels read back wrong";
    // Just past each edge and corner the edge pixel shows, as clamped sampling would give.
    const float du = 1.5f / w, dv = 1.5f / h;
    // An offset of 1.5 pixels lands in the second pixel outside the texture: with w = 64, u = -1.5
    // / 64 is position -1.5, which is column -2. The repeated border therefore has to be at least
    // two pixels wide on each side tested here. x and y name the edge pixel expected there.
    const struct {
      float u, v;
      int x, y;
    } edges[] = {{-du, 0.5f / h, 0, 0},
                 {1 + du, 0.5f / h, t.width() - 1, 0},
                 {0.5f / w, -dv, 0, 0},
                 {0.5f / w, 1 + dv, 0, t.height() - 1},
                 {1 + du, 1 + dv, t.width() - 1, t.height() - 1}};
    for (const auto& e : edges) {
      const std::uint8_t* want = &t.image().pixels[(static_cast<std::size_t>(e.y) * t.width() + e.x) * 4];
      EXPECT_TRUE(SamePixel(PagePixel(places[i], e.u, e.v), want)) << "border at uv " << e.u << ", " << e.v;
    }
  }
  EXPECT_EQ(atlas.Place(textures[2].get(), quad, eng::BlendMode::Alpha).texture, places[2].texture)
      << "packed once, found again";
}

// Place answers with the very texture it was given when the draw must use that texture's own
// pixels, and with a page otherwise. Comparing the two pointers tells which happened.
TEST(TextureAtlasTest, RenderTargetsLargeOrChangedTexturesAndWrappingDrawsUseTheirOwnPixels) {
  TextureAtlas atlas;
  const auto quad = Quad();
  auto target = Texture::MakeRenderTarget(32, 32, 0);
  EXPECT_EQ(atlas.Place(target.get(), quad, eng::BlendMode::Alpha).texture, target.get()) << "a render target";
  // Only the width is too much here: a side of 256 was still packed in the test above.
  auto large = Noise(300, 8, 1);
  EXPECT_EQ(atlas.Place(large.get(), quad, eng::BlendMode::Alpha).texture, large.get()) << "too large";

  auto changing = Noise(8, 8, 2);
  // It has to be packed once first, or the change below would have no stale page copy to avoid.
  EXPECT_NE(atlas.Place(changing.get(), quad, eng::BlendMode::Alpha).texture, changing.get());
  changing->SetPixel(0, 0, eng::Color::Black());
  changing->Apply();
  EXPECT_EQ(atlas.Place(changing.get(), quad, eng::BlendMode::Alpha).texture, changing.get())
      << "changed after packing: its own pixels from then on";
  // A second change must not bring the texture back onto a page.
  changing->Apply();
  EXPECT_EQ(atlas.Place(changing.get(), quad, eng::BlendMode::Alpha).texture, changing.get());

  auto tiled = Noise(8, 8, 3);
  // With u running from 0 to 3, a page would show whatever lies beside the slot where the texture
  // should repeat.
  EXPECT_EQ(atlas.Place(tiled.get(), Quad(0, 0, 3, 1), eng::BlendMode::Alpha).texture, tiled.get())
      << "uvs past 1 wrap on the texture itself";
  // The choice belongs to the draw and is not remembered: the same texture with uvs inside 0 to 1
  // is packed.
  EXPECT_NE(atlas.Place(tiled.get(), quad, eng::BlendMode::Alpha).texture, tiled.get()) << "only that draw";

  auto smooth = Noise(8, 8, 4);
  // The filter is set on a whole texture, so one page cannot serve both kinds; it is chosen here
  // before the texture is first placed.
  smooth->filter = eng::TextureFilter::Bilinear;
  const AtlasPlace a = atlas.Place(smooth.get(), quad, eng::BlendMode::Alpha);
  EXPECT_NE(a.texture, atlas.Place(tiled.get(), quad, eng::BlendMode::Alpha).texture)
      << "smooth and point-sampled textures on pages of their own";
  EXPECT_EQ(a.texture->filter, eng::TextureFilter::Bilinear);

  // A draw without a texture gets a place of its own on a page, so that it can join the textured
  // draws around it. PagePixel reads through the texture pointer, hence the ASSERT first.
  const AtlasPlace flat = atlas.Place(nullptr, quad, eng::BlendMode::Alpha);
  ASSERT_NE(flat.texture, nullptr);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  EXPECT_TRUE(SamePixel(PagePixel(flat, 0.3f, 0.9f), white)) << "flat colour reads white";
  EXPECT_EQ(atlas.Place(nullptr, quad, eng::BlendMode::Additive).texture, nullptr) << "additive flat stays flat";
}

TEST(TextureAtlasTest, TheNullBackendCountsDrawsFromOnePageAsOneCall) {
  eng::NullRenderer renderer;
  auto a = Noise(8, 8, 5), b = Noise(16, 4, 6);
  auto target = Texture::MakeRenderTarget(8, 8, 0);
  const auto quad = Quad();
  const int indices[] = {0, 1, 2, 0, 2, 3};
  renderer.BeginFrame(eng::Color::Black());
  renderer.DrawTriangles(a.get(), quad, indices, eng::BlendMode::Alpha);
  renderer.DrawTriangles(b.get(), quad, indices, eng::BlendMode::Alpha);
  renderer.DrawTriangles(nullptr, quad, indices, eng::BlendMode::Alpha);
  EXPECT_EQ(renderer.drawCallsThisFrame, 1) << "two textures and a flat colour on one page";
  // The target breaks the run, and the draw after it has to go back to the page: 1 + 1 + 1 = 3
  // calls.
  renderer.DrawTriangles(target.get(), quad, indices, eng::BlendMode::Alpha);
  renderer.DrawTriangles(a.get(), quad, indices, eng::BlendMode::Alpha);
  EXPECT_EQ(renderer.drawCallsThisFrame, 3) << "the render target draws on its own, between";

  // A backend made later (the next run of a benchmark, say) packs the same textures again.
  eng::NullRenderer later;
  // The first renderer still exists and has packed both textures, so having been packed elsewhere
  // must not keep a texture off this backend's page.
  later.BeginFrame(eng::Color::Black());
  later.DrawTriangles(a.get(), quad, indices, eng::BlendMode::Alpha);
  later.DrawTriangles(b.get(), quad, indices, eng::BlendMode::Alpha);
  EXPECT_EQ(later.drawCallsThisFrame, 1);
}

}  // namespace
