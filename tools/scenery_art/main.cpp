// Writes the stage scenery's placeholder sprites into the built content folder: the three
// parallax background layers and the drifting motes in front of them (greys, tinted per stage
// type by the scenes), the props that stand about the rooms, and the world actors: door bars,
// floor switch, needles, dark fog and the ice round a frozen monster.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/common/sprite_file.hpp"

namespace {

using tools::Clamp01;
using tools::Mix;
using tools::Rgba;

std::string Meta(int ppu, float pivotX, float pivotY) {
  return "{\"pixelsPerUnit\": " + std::to_string(ppu) + ", \"pivot\": [" + std::to_string(pivotX) + ", " +
         std::to_string(pivotY) + "]}";
}

// A ridge line across a layer: the height (pixels from the bottom) at column x.
float Ridge(float x, float base, float a, float f1, float b, float f2, float phase) {
  return base + a * std::sin(x * f1 + phase) + b * std::sin(x * f2 + phase * 2.3f);
}

// The far layer: sky fading up into a pale band, with distant peaks; opaque.
bool Far(const std::filesystem::path& root) {
  constexpr int w = 512, h = 96;
  auto shade = [](int x, int py, Rgba& out) {
    const int y = h - 1 - py;
    const float t = static_cast<float>(y) / h;
    const float peak = Ridge(static_cast<float>(x), 34, 10, 0.045f, 5, 0.13f, 0.7f);
    if (y < peak) {
      out = {Mix(70, 90, t * 2), Mix(74, 96, t * 2), Mix(92, 118, t * 2), 255};
    } else {
      out = {Mix(150, 60, t), Mix(160, 66, t), Mix(190, 96, t), 255};
      if ((x * 37 + y * 91) % 997 == 0 && y > 60) out = {235, 235, 245, 255};
    }
    return true;
  };
  return tools::PaintSprite(root, "Image/Stage/BG_Far", w, h, shade, Meta(4, 0.5f, 0.5f));
}

// The middle layer: rolling hills, their tops lit; clear above.
bool Mid(const std::filesystem::path& root) {
  constexpr int w = 512, h = 64;
  auto shade = [](int x, int py, Rgba& out) {
    const int y = h - 1 - py;
    const float top = Ridge(static_cast<float>(x), 26, 8, 0.03f, 4, 0.09f, 2.1f);
    if (y > top) return false;
    const float lit = Clamp01((top - static_cast<float>(y)) / 3);
    out = {Mix(120, 78, lit), Mix(124, 82, lit), Mix(136, 96, lit), 255};
    return true;
  };
  return tools::PaintSprite(root, "Image/Stage/BG_Mid", w, h, shade, Meta(4, 0.5f, 0.5f));
}

// The near layer: a dark line of trunks and crowns (or columns, once tinted), clear above.
bool Near(const std::filesystem::path& root) {
  constexpr int w = 512, h = 80;
  auto shade = [](int x, int py, Rgba& out) {
    const int y = h - 1 - py;
    const float ground = Ridge(static_cast<float>(x), 12, 3, 0.05f, 2, 0.17f, 4.0f);
    const int cell = x % 48;
    const bool trunk = cell >= 20 && cell < 26 && y < 52;
    const float cx = static_cast<float>(x - cell + 23), cy = 54 + 6 * std::sin(static_cast<float>(x - cell) / 48);
    const bool crown = std::hypot(static_cast<float>(x) - cx, (static_cast<float>(y) - cy) * 1.3f) < 17;
    if (!(y < ground || trunk || crown)) return false;
    out = {48, 50, 58, 255};
    return true;
  };
  return tools::PaintSprite(root, "Image/Stage/BG_Near", w, h, shade, Meta(4, 0.5f, 0.5f));
}

// Motes drifting before the background: soft dots, white so a scene tints them.
bool Motes(const std::filesystem::path& root) {
  constexpr int w = 256, h = 64;
  auto shade = [](int x, int y, Rgba& out) {
    float best = 0;
    for (int i = 0; i < 40; ++i) {
      const float mx = static_cast<float>((i * 97 + 13) % w), my = static_cast<float>((i * 53 + 7) % h);
      const float d = std::hypot(static_cast<float>(x) - mx, static_cast<float>(y) - my);
      best = std::max(best, Clamp01(1 - d / (1.5f + static_cast<float>(i % 3))));
    }
    if (best <= 0) return false;
    out = {255, 255, 255, Mix(0, 200, best)};
    return true;
  };
  return tools::PaintSprite(root, "Image/Stage/BG_Motes", w, h, shade, Meta(4, 0.5f, 0.5f));
}

// Props standing on a floor (pivot at the bottom): a rock, a tuft of grass and a lantern post.
bool Props(const std::filesystem::path& root) {
  bool ok = tools::PaintSprite(
      root, "Image/Stage/Prop_Rock", 24, 14,
      [](int x, int y, Rgba& out) {
        const float dx = (static_cast<float>(x) - 11.5f) / 11.5f, dy = (13.5f - static_cast<float>(y)) / 13.5f;
        if (dx * dx + dy * dy > 1) return false;
        const float lit = Clamp01(1 - dy);
        out = {Mix(80, 130, lit), Mix(80, 126, lit), Mix(90, 132, lit), 255};
        return true;
      },
      Meta(16, 0.5f, 0));
  ok &= tools::PaintSprite(
      root, "Image/Stage/Prop_Grass", 16, 10,
      [](int x, int y, Rgba& out) {
        const int blade = x % 4;
        const int height = 4 + (x * 7) % 6;
        if (blade == 3 || 9 - y > height) return false;
        out = {Mix(60, 110, static_cast<float>(9 - y) / 9), Mix(110, 170, static_cast<float>(9 - y) / 9), 60, 255};
        return true;
      },
      Meta(16, 0.5f, 0));
  ok &= tools::PaintSprite(
      root, "Image/Stage/Prop_Lantern", 10, 32,
      [](int x, int y, Rgba& out) {
        if (y < 8 && x >= 2 && x <= 7) {
          const bool frame = x == 2 || x == 7 || y == 0 || y == 7;
          out = frame ? Rgba{60, 50, 40, 255} : Rgba{255, 200, 110, 255};
          return true;
        }
        if (x < 4 || x > 5) return false;
        out = {70, 56, 44, 255};
        return true;
      },
      Meta(16, 0.5f, 0));
  return ok;
}

// Door bars (1 by 8 units, pivot at the bottom) and the open door's sunken stub.
bool Door(const std::filesystem::path& root) {
  bool ok = tools::PaintSprite(
      root, "Image/Stage/DoorBars", 16, 128,
      [](int x, int y, Rgba& out) {
        const bool bar = x % 5 == 1 || x % 5 == 2;
        const bool rail = y % 32 < 3;
        if (!bar && !rail) return false;
        out = rail ? Rgba{92, 84, 80, 255} : Rgba{Mix(130, 80, static_cast<float>(x % 5) / 4), 120, 118, 255};
        return true;
      },
      Meta(16, 0.5f, 0));
  ok &= tools::PaintSprite(
      root, "Image/Stage/DoorStub", 16, 6,
      [](int x, int y, Rgba& out) {
        out = y < 2 ? Rgba{110, 104, 100, 255} : Rgba{70, 66, 64, 255};
        return x % 5 != 0 || y < 2;
      },
      Meta(16, 0.5f, 0));
  ok &= tools::PaintSprite(
      root, "Image/Stage/Switch", 16, 6,
      [](int x, int y, Rgba& out) {
        const bool plate = y >= 3;
        const bool knob = y < 3 && x >= 5 && x <= 10;
        if (!plate && !knob) return false;
        out = knob ? Rgba{220, 80, 60, 255} : Rgba{120, 112, 104, 255};
        return true;
      },
      Meta(16, 0.5f, 0));
  return ok;
}

// Needles: a row of spikes a unit wide and half a unit high, pivot at the bottom.
bool Needles(const std::filesystem::path& root) {
  return tools::PaintSprite(
      root, "Image/Stage/Needles", 16, 8,
      [](int x, int y, Rgba& out) {
        const int fromBase = 7 - y;
        const int centre = (x / 4) * 4 + 2;
        const int half = 2 - fromBase / 3;
        if (std::abs(x - centre) > half && !(fromBase == 0)) return false;
        out = {Mix(140, 220, static_cast<float>(fromBase) / 7), Mix(140, 220, static_cast<float>(fromBase) / 7), 150,
               255};
        return true;
      },
      Meta(16, 0.5f, 0));
}

// Dark fog: violet black, thicker toward the bottom, its top edge wavering.
bool Fog(const std::filesystem::path& root) {
  constexpr int w = 64, h = 32;
  return tools::PaintSprite(
      root, "Image/Stage/DarkFog", w, h,
      [](int x, int py, Rgba& out) {
        const float y = static_cast<float>(h - 1 - py);
        const float top = 26 + 3 * std::sin(static_cast<float>(x) * 0.4f);
        if (y > top) return false;
        const float t = Clamp01(y / top);
        out = {Mix(30, 90, t), Mix(10, 40, t), Mix(40, 110, t), Mix(250, 120, t)};
        return true;
      },
      Meta(16, 0.5f, 0));
}

// The ice round a frozen monster: a pale block with light streaks, pivot at the bottom.
bool Ice(const std::filesystem::path& root) {
  constexpr int w = 32, h = 40;
  return tools::PaintSprite(
      root, "Image/Stage/Ice", w, h,
      [](int x, int y, Rgba& out) {
        const bool edge = x < 2 || x >= w - 2 || y < 2 || y >= h - 2;
        const bool streak = (x + y) % 11 == 0;
        out = edge ? Rgba{220, 245, 255, 230} : streak ? Rgba{240, 252, 255, 200} : Rgba{150, 210, 240, 130};
        return true;
      },
      Meta(16, 0.5f, 0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: scenery-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  bool ok = Far(root);
  ok &= Mid(root);
  ok &= Near(root);
  ok &= Motes(root);
  ok &= Props(root);
  ok &= Door(root);
  ok &= Needles(root);
  ok &= Fog(root);
  ok &= Ice(root);
  return ok ? 0 : 1;
}
