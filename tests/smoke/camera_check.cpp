// Checks a screenshot of the test stage for what the battle camera must show, whatever the
// window's size: the view is filled with the stage (no clear colour on any edge: no bars, no
// void past the room), and, by mode,
//   centre     the player (its deep blue clothes) is near the middle of the view and the room
//              has scrolled: the left edge no longer shows the left wall;
//   left-wall  the left edge shows the room's outer wall from top to bottom, not cropped away.
#include <cstdio>
#include <string>

#include "tests/smoke/screenshot_probe.hpp"

namespace {

using smoke::Rgb;

// The camera's clear colour (0.08, 0.08, 0.12): what shows where nothing is drawn.
bool IsClear(Rgb c) { return c.r < 26 && c.g < 26 && c.b > 24 && c.b < 38; }
// The stage's stone: grey with at most a faint blue (the backdrop is clearly blue).
bool IsStone(Rgb c) { return c.r + c.g + c.b > 120 && c.b - c.r < 15 && c.r - c.b < 25; }
// The ninja's deep blue clothes (the sky is never this saturated where it is this dark).
bool IsNinja(Rgb c) { return c.r < 60 && c.b - c.r > 40 && c.b - c.g > 30; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: camera-check FILE.png centre|left-wall\n");
    return 2;
  }
  auto decoded = smoke::ReadShot("camera-check", argv[1]);
  if (!decoded) return 1;
  // Sampled in pixels: one canvas unit a pixel.
  smoke::Shot shot;
  shot.image = std::move(*decoded);
  const int w = shot.image.width, h = shot.image.height;
  shot.w = static_cast<float>(w);
  shot.h = static_cast<float>(h);
  // Pixel (x, y) from the top left.
  auto at = [&](int x, int y) { return shot.At(static_cast<float>(x), static_cast<float>(h - y)); };
  smoke::Checks checks("camera-check");
  const std::string mode = argv[2];
  std::printf("camera-check: %dx%d, %s\n", w, h, mode.c_str());

  // Filled: no run of clear colour along any edge.
  int clear = 0;
  for (int x = 0; x < w; ++x) clear += IsClear(at(x, 0)) + IsClear(at(x, h - 1));
  for (int y = 0; y < h; ++y) clear += IsClear(at(0, y)) + IsClear(at(w - 1, y));
  if (clear > 0) checks.Fail(std::to_string(clear) + " edge pixels show the clear colour");

  // The middle band of an edge column: what lies between the floor and the ceiling.
  auto column = [&](int x, bool (*test)(Rgb)) {
    const int top = h / 4, bottom = h * 3 / 4;
    int n = 0;
    for (int y = top; y < bottom; ++y) n += test(at(x, y));
    // The share of the rows looked at, which is not quite h / 2 for odd heights.
    return static_cast<float>(n) / static_cast<float>(bottom - top);
  };
  if (mode == "left-wall") {
    const float stone = column(1, IsStone);
    if (stone < 0.9f) checks.Fail(mode + ": only " + std::to_string(stone) + " of the edge's middle is wall");
  } else if (mode == "centre") {
    long sx = 0, sy = 0, n = 0;
    // The HUD's dark blue panels and icons fill the top fifth: the player is looked for below.
    for (int y = h / 4; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (IsNinja(at(x, y))) {
          sx += x;
          sy += y;
          ++n;
        }
    if (n < 4) {
      checks.Fail("no player to be seen");
    } else {
      const float cx = static_cast<float>(sx) / static_cast<float>(n) / static_cast<float>(w);
      const float cy = static_cast<float>(sy) / static_cast<float>(n) / static_cast<float>(h);
      std::printf("camera-check: player at %.2f, %.2f of the view\n", cx, cy);
      if (cx < 0.4f || cx > 0.6f || cy < 0.3f || cy > 0.7f)
        checks.Fail("the player is not near the middle of the view");
    }
    if (column(1, IsStone) > 0.6f)
      checks.Fail("centre: the left edge still shows the left wall; the room has not scrolled");
  } else {
    std::fprintf(stderr, "camera-check: unknown mode %s\n", mode.c_str());
    return 2;
  }
  return checks.ExitCode();
}
