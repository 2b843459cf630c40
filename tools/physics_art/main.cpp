// Writes the physics demo's placeholder sprites into the built content folder: a tile sheet,
// a crate and a ramp, plain enough to read at a glance in a screenshot.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/serial/image_codec.hpp"
#include "tools/common/sprite_file.hpp"

namespace {

using tools::Rgba;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: physics-art CONTENT_DIR\n");
    return 2;
  }
  std::filesystem::path root(argv[1]);
  bool ok = true;
  // Two 16-pixel tiles side by side: 0 stone bricks, 1 a wooden plank.
  ok &= tools::PaintSprite(
      root, "Image/Physics/Tiles", 32, 16,
      [](int x, int y, Rgba& c) {
        if (x < 16) {
          bool mortar = y % 8 == 7 || (x + (y / 8) * 8) % 16 == 15;
          c = mortar ? Rgba{60, 58, 66} : Rgba{118 + (x * 7 + y * 3) % 9, 112, 124};
        } else {
          int u = x - 16;
          bool grain = (u + y * 3) % 11 == 0;
          c = y < 2 ? Rgba{190, 140, 80} : grain ? Rgba{120, 80, 40} : Rgba{160, 110, 60};
        }
        return true;
      },
      R"({"pixelsPerUnit": 16})");
  // A wooden crate with a dark frame and a cross brace.
  ok &= tools::PaintSprite(
      root, "Image/Physics/Crate", 32, 32,
      [](int x, int y, Rgba& c) {
        bool frame = x < 3 || y < 3 || x > 28 || y > 28;
        bool brace = std::abs(x - y) < 2 || std::abs(x - (31 - y)) < 2;
        c = frame ? Rgba{90, 55, 25} : brace ? Rgba{150, 95, 45} : Rgba{205, 150, 80};
        return true;
      },
      R"({"pixelsPerUnit": 32})");
  // A ramp rising to the right: 8 by 2 units at 32 pixels per unit.
  ok &= tools::PaintSprite(
      root, "Image/Physics/Ramp", 256, 64,
      [](int x, int y, Rgba& c) {
        int heightAbove = 63 - y;
        if (heightAbove * 4 > x) return false;
        bool surface = heightAbove * 4 > x - 8;
        c = surface ? Rgba{170, 200, 120} : Rgba{95, 110, 85};
        return true;
      },
      R"({"pixelsPerUnit": 32})");
  if (!ok) {
    std::fprintf(stderr, "physics-art: could not write every image\n");
    return 1;
  }
  return 0;
}
