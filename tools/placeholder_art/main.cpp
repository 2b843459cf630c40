// Writes the placeholder sprites into the built content folder: simple shapes with readable
// silhouettes, so scenes show something before real art exists.
#include <algorithm>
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
  // Coins of kinds 1 to 4 (1, 10, 100 and 1000 gold): round, larger and richer in colour by
  // worth, with a rim, a square hole and a glint; pivot at the bottom, where the carrier rests.
  struct CoinLook {
    int size;
    tools::Rgba face, rim;
  };
  const CoinLook coins[4] = {{8, {196, 112, 60}, {120, 62, 30}},
                             {9, {200, 206, 214}, {110, 116, 128}},
                             {10, {240, 196, 60}, {150, 104, 20}},
                             {12, {255, 220, 90}, {190, 60, 40}}};
  for (int k = 0; k < 4; ++k) {
    const CoinLook look = coins[k];
    ok &= tools::PaintSprite(
        root, "Image/Items/Coin_" + std::to_string(k + 1), look.size, look.size,
        [look](int x, int y, tools::Rgba& c) {
          const float r = look.size / 2.0f;
          const float dx = x + 0.5f - r, dy = y + 0.5f - r;
          const float d2 = dx * dx + dy * dy;
          if (d2 > r * r) return false;
          if (std::abs(dx) < 1 && std::abs(dy) < 1) return false;  // the hole
          if (d2 > (r - 1.2f) * (r - 1.2f))
            c = look.rim;
          else if (dx < -r / 3 && dy < -r / 3)
            Set(c, 255, 250, 225);  // glint
          else
            c = look.face;
          return true;
        },
        R"({"pixelsPerUnit": 32, "pivot": [0.5, 0]})");
  }
  // A soul: a pale blue flame with a white core, tapering upward.
  ok &= tools::PaintSprite(
      root, "Image/Items/Soul_1", 10, 14,
      [](int x, int y, tools::Rgba& c) {
        const float cx = x + 0.5f - 5, fromBottom = 13.5f - y;
        const float half = fromBottom < 5 ? 4.5f - (5 - fromBottom) * 0.4f : 4.5f * (1 - (fromBottom - 5) / 9.5f);
        if (half <= 0 || std::abs(cx) > half) return false;
        const float core = std::abs(cx) / half;
        if (core < 0.4f && fromBottom < 8)
          Set(c, 235, 250, 255);
        else
          Set(c, 110, 190, 255, 215);
        return true;
      },
      R"({"pixelsPerUnit": 32, "pivot": [0.5, 0]})");
  // Chests of sizes 1 to 3 (treasure ranks 0-1, 2-3, 4-5), shut and open: a wooden box whose lid
  // is the top two fifths, metal bands and corners richer by size, a keyhole plate on the seam
  // where the lock hangs; open, the lid stands back and the inside glows. Pivot at the bottom.
  struct ChestLook {
    int w, h;
    tools::Rgba wood, woodDark, band, bandLight;
  };
  const ChestLook chests[3] = {{36, 28, {150, 92, 48}, {104, 60, 30}, {92, 96, 104}, {150, 156, 166}},
                               {42, 32, {120, 70, 44}, {82, 44, 26}, {176, 182, 196}, {232, 236, 244}},
                               {50, 38, {96, 40, 70}, {62, 22, 46}, {222, 172, 54}, {255, 226, 120}}};
  for (int k = 0; k < 3; ++k) {
    const ChestLook look = chests[k];
    const int seam = look.h * 2 / 5;  // rows from the top taken by the lid
    const auto box = [look, seam](int x, int y, tools::Rgba& c, bool lid) {
      const bool edge = x == 0 || x == look.w - 1 || y == (lid ? 0 : seam) || y == (lid ? seam - 1 : look.h - 1);
      const int b = look.w / 8;
      const bool band = (x >= b && x <= b + 2) || (x >= look.w - 3 - b && x <= look.w - 1 - b);
      if (edge)
        c = look.woodDark;
      else if (band)
        c = (y + x) % 5 == 0 ? look.bandLight : look.band;
      else
        c = (y % 4 == 0) ? look.woodDark : look.wood;  // planks
      return true;
    };
    const auto plate = [look, seam](int x, int y, tools::Rgba& c) {
      const int cx = look.w / 2;
      if (std::abs(x - cx) > 3 || y < seam - 2 || y > seam + 4) return false;
      c = (x == cx && y >= seam && y <= seam + 1) ? look.woodDark : look.bandLight;
      return true;
    };
    ok &= tools::PaintSprite(
        root, "Image/Items/Chest_" + std::to_string(k + 1), look.w, look.h,
        [box, plate, look, seam](int x, int y, tools::Rgba& c) {
          // The lid's top corners are rounded off.
          if (y == 0 && (x == 0 || x == look.w - 1)) return false;
          if (plate(x, y, c)) return true;
          return box(x, y, c, y < seam);
        },
        R"({"pixelsPerUnit": 32, "pivot": [0.5, 0]})");
    // Open: the lid, thinner, stands above the back rim; the inside shows dark with a glow.
    const int lidH = seam / 2 + 1;
    ok &= tools::PaintSprite(
        root, "Image/Items/Chest_" + std::to_string(k + 1) + "_Open", look.w, look.h + lidH,
        [box, look, seam, lidH](int x, int y, tools::Rgba& c) {
          if (y < lidH) {
            if (y == 0 && (x == 0 || x == look.w - 1)) return false;
            const bool edge = x == 0 || x == look.w - 1 || y == 0 || y == lidH - 1;
            c = edge ? look.woodDark : look.wood;
            return true;
          }
          const int by = y - lidH;  // row of the shut chest's picture
          if (by < seam) {
            // The open mouth: the back rim, then the inside with the treasure's glow.
            if (x == 0 || x == look.w - 1 || by == 0) return c = look.woodDark, true;
            const float glow = 1 - std::abs(x - look.w / 2.0f) / (look.w / 2.0f);
            c = {tools::Mix(40, 255, glow * (by / static_cast<float>(seam))),
                 tools::Mix(26, 214, glow * (by / static_cast<float>(seam))), tools::Mix(20, 90, glow), 255};
            return true;
          }
          return box(x, by, c, false);
        },
        R"({"pixelsPerUnit": 32, "pivot": [0.5, 0]})");
  }
  // The locks that hang on a chest's seam: red while enemies stand near it, a grey seal with a
  // cross once its deadline has passed. Pivot at the centre.
  const auto padlock = [](tools::Rgba body, tools::Rgba dark, bool cross) {
    return [body, dark, cross](int x, int y, tools::Rgba& c) {
      const float cx = x + 0.5f - 5;
      if (y < 5) {  // the shackle: an arch two pixels thick
        const float dy = 5 - (y + 0.5f);
        const float r = std::sqrt(cx * cx + dy * dy);
        if (r < 2.2f || r > 4.0f) return false;
        c = dark;
        return true;
      }
      if (std::abs(cx) > 4.5f) return false;
      const bool keyhole = std::abs(cx) < 1 && y >= 7 && y <= 9;
      const bool mark = cross && std::abs(std::abs(cx) - (y - 5.5f) * 0.9f) < 0.7f;
      c = keyhole || mark ? dark : body;
      if (!keyhole && !mark && cx < -2.5f)
        c = {std::min(255, body.r + 50), std::min(255, body.g + 50), std::min(255, body.b + 50), 255};  // glint
      return true;
    };
  };
  ok &= tools::PaintSprite(root, "Image/Items/ChestLock_Red", 10, 12, padlock({220, 40, 40}, {110, 12, 16}, false),
                           R"({"pixelsPerUnit": 32, "pivot": [0.5, 0.5]})");
  ok &= tools::PaintSprite(root, "Image/Items/ChestLock_Seal", 10, 12, padlock({150, 156, 170}, {60, 64, 76}, true),
                           R"({"pixelsPerUnit": 32, "pivot": [0.5, 0.5]})");
  if (!ok) {
    std::fprintf(stderr, "placeholder-art: could not write every image\n");
    return 1;
  }
  return 0;
}
