// The frame SDL draws with the draws later opaque ones cover left out: what is partly covered,
// blended over or seen through a clear texel still shows, drawn as it was.
#include "engine/render/sdl/sdl_renderer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/texture.hpp"

namespace {

using eng::Color;
using eng::Vertex;

void Quad(eng::Renderer& r, const eng::Texture* t, float x0, float y0, float x1, float y1, Color c) {
  const Vertex v[4] = {{{x0, y0}, c, {0, 0}}, {{x1, y0}, c, {1, 0}}, {{x1, y1}, c, {1, 1}}, {{x0, y1}, c, {0, 1}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  r.DrawTriangles(t, v, indices);
}

eng::Texture Flat(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  eng::RgbaImage im;
  im.width = w;
  im.height = h;
  for (int i = 0; i < w * h; ++i) im.pixels.insert(im.pixels.end(), {r, g, b, 255});
  return eng::Texture(std::move(im));
}

TEST(SdlRendererTest, DrawsLeftOutUnderOpaqueOnesLeaveThePictureAsDrawn) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  eng::SdlRenderer screen("sdl-renderer-test", 320, 240);
  ASSERT_TRUE(screen.ok());
  ASSERT_EQ(screen.Width(), 320);
  screen.CaptureFrames(true);
  const eng::Texture cyan = Flat(260, 4, 0, 200, 200);  // too wide for an atlas: a batch of its own
  eng::Texture holed = Flat(2, 2, 0, 0, 255);
  holed.editImage().pixels[3] = 0;           // its top left texel clear
  for (int frame = 0; frame < 2; ++frame) {  // the second with every texture in place
    screen.BeginFrame(Color::Black());
    Quad(screen, nullptr, 0, 0, 320, 240, {1, 0, 0, 1});        // red, mostly covered
    Quad(screen, nullptr, 20, 20, 140, 100, {0, 0, 1, 0.5f});   // blended, then covered
    Quad(screen, nullptr, 0, 0, 200, 240, {0, 1, 0, 1});        // green over the left
    Quad(screen, nullptr, 200, 20, 300, 100, {1, 1, 1, 0.5f});  // blended over red
    Quad(screen, nullptr, 220, 120, 310, 220, {1, 1, 0, 1});    // yellow, then covered
    Quad(screen, &cyan, 210, 110, 320, 230, {1, 1, 1, 1});      // opaque texels
    Quad(screen, nullptr, 10, 150, 150, 230, {1, 0, 1, 1});     // magenta, seen through
    Quad(screen, &holed, 10, 150, 150, 230, {1, 1, 1, 1});      // a clear texel
    screen.EndFrame();
  }
  const auto image = screen.ReadPixels();
  ASSERT_TRUE(image.has_value());
  struct Case {
    const char* what;
    int x, y;
    int r, g, b;
  };
  const Case cases[] = {
      {"the red left uncovered", 310, 10, 255, 0, 0},       {"the red below the rest", 300, 236, 255, 0, 0},
      {"green over the blended blue", 60, 50, 0, 255, 0},   {"white blended over red", 250, 60, 255, 128, 128},
      {"texels over the yellow", 250, 170, 0, 200, 200},    {"magenta through the clear texel", 40, 170, 255, 0, 255},
      {"the opaque texels beside it", 120, 210, 0, 0, 255},
  };
  for (const Case& c : cases) {
    const std::uint8_t* p = &image->pixels[(static_cast<std::size_t>(c.y) * image->width + c.x) * 4];
    EXPECT_NEAR(p[0], c.r, 2) << c.what;
    EXPECT_NEAR(p[1], c.g, 2) << c.what;
    EXPECT_NEAR(p[2], c.b, 2) << c.what;
  }
}

}  // namespace
