// Writes the placeholder sprites into the built content folder: simple shapes with readable
// silhouettes, so scenes show something before real art exists.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/serial/image_codec.hpp"
#include "tools/common/sprite_file.hpp"

namespace {

void Set(tools::Rgba& c, int r, int g, int b, int a = 255) { c = {r, g, b, a}; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: placeholder-art CONTENT_DIR\n");
    return 2;
  }
  std::filesystem::path root(argv[1]);
  bool ok = true;
  // A ninja: head, scarf, body and legs in dark blue with a red scarf; pivot at the feet.
  ok &= tools::PaintSprite(
      root, "Image/Demo/Ninja", 32, 48,
      [](int x, int y, tools::Rgba& c) {
        int cx = x - 16;
        if (y < 14 && cx * cx + (y - 8) * (y - 8) < 49) {  // head
          if (y > 6 && y < 10 && cx > -5 && cx < 6)
            Set(c, 240, 220, 190);
          else
            Set(c, 30, 35, 70);
          return true;
        }
        if (y >= 13 && y < 16 && std::abs(cx) < 8) return Set(c, 200, 40, 40), true;  // scarf
        if (y >= 13 && y < 17 && cx >= 8 && cx < 14 && y - 13 < cx - 7) return Set(c, 200, 40, 40), true;
        if (y >= 16 && y < 34 && std::abs(cx) < 7) return Set(c, 35, 45, 90), true;  // body
        if (y >= 34 && y < 48 && (std::abs(cx + 3) < 3 || std::abs(cx - 3) < 3)) return Set(c, 25, 30, 60), true;
        return false;
      },
      R"({"pixelsPerUnit": 32, "pivot": [0.5, 0]})");
  // A stone block with a lighter rim.
  ok &= tools::PaintSprite(
      root, "Image/Demo/Block", 32, 32,
      [](int x, int y, tools::Rgba& c) {
        bool rim = x < 2 || y < 2 || x > 29 || y > 29;
        bool crack = (x + y) % 11 == 0 && x > 4 && x < 28;
        if (rim)
          Set(c, 150, 140, 130);
        else if (crack)
          Set(c, 70, 65, 60);
        else
          Set(c, 105, 98, 92);
        return true;
      },
      R"({"pixelsPerUnit": 32})");
  // A night sky gradient with a moon.
  ok &= tools::PaintSprite(
      root, "Image/Demo/Sky", 64, 36,
      [](int x, int y, tools::Rgba& c) {
        int dx = x - 48, dy = y - 9;
        if (dx * dx + dy * dy < 25) return Set(c, 235, 230, 200), true;
        Set(c, 20 + y, 25 + y * 2, 60 + y * 3);
        return true;
      },
      R"({"pixelsPerUnit": 4})");
  if (!ok) {
    std::fprintf(stderr, "placeholder-art: could not write every image\n");
    return 1;
  }
  return 0;
}
