// Writes the buff effects' placeholder sprites into the built content folder, one per effect
// template under assets/Prefabs/Effects/Buffs: rings and auras around the body, marks over the
// head, puddles at the feet and small signs (drops, bubbles, flames, arrows); and the sword on
// the player's back that buff 13 lights white.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/common/sprite_file.hpp"

namespace {

using tools::Clamp01;
using tools::kPi;
using tools::Rgba;

int Alpha(float a) { return static_cast<int>(std::lround(255 * Clamp01(a))); }

// Buff sprites are centred across; only the height of the pivot varies.
std::string Meta(float pivotY = 0.5f) { return tools::SpriteMeta(0.5f, pivotY); }

// Position of a pixel centre in -1..1 across the sprite, y up.
void Unit(int x, int y, int w, int h, float& u, float& v) {
  u = (x + 0.5f) / w * 2 - 1;
  v = 1 - (y + 0.5f) / h * 2;
}

// An elliptic ring, bright at its line, with a faint fill inside (`fill` 0 for none).
bool Ring(const std::filesystem::path& root, const std::string& name, int w, int h, Rgba col, float width, float fill) {
  auto shade = [=](int x, int y, Rgba& out) {
    float u = 0, v = 0;
    Unit(x, y, w, h, u, v);
    const float d = std::sqrt(u * u + v * v);
    if (d > 1) return false;
    const float line = Clamp01(1 - std::fabs(d - (1 - width)) / width);
    const float a = std::max(line, fill * d * d);
    const float lift = line * line * 0.6f;  // the line itself shines toward white
    auto channel = [lift](int c) { return std::min(255, static_cast<int>(std::lround(c + (255 - c) * lift))); };
    out = {channel(col.r), channel(col.g), channel(col.b), Alpha(a * col.a / 255.0f)};
    return out.a > 0;
  };
  return tools::PaintSprite(root, name, w, h, shade, Meta());
}

// A ring of `n` small four-pointed stars on an ellipse (a stun's circling stars).
bool Stars(const std::filesystem::path& root, const std::string& name, int w, int h, Rgba col, int n) {
  auto shade = [=](int x, int y, Rgba& out) {
    float u = 0, v = 0;
    Unit(x, y, w, h, u, v);
    float best = 0;
    for (int i = 0; i < n; ++i) {
      const float a = 2 * kPi * i / n;
      const float cx = 0.72f * std::cos(a), cy = 0.5f * std::sin(a);
      const float dx = std::fabs(u - cx) * w / 2, dy = std::fabs(v - cy) * h / 2;
      const float star = 1 - (std::min(dx, dy) * 2.2f + std::max(dx, dy) * 0.35f) / 3;
      best = std::max(best, star);
    }
    if (best <= 0) return false;
    out = {col.r, col.g, col.b, Alpha(best * 1.6f)};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, Meta());
}

// A falling drop, round at the bottom and pointed at the top.
bool Drop(const std::filesystem::path& root, const std::string& name, int w, int h, Rgba col) {
  auto shade = [=](int x, int y, Rgba& out) {
    float u = 0, v = 0;
    Unit(x, y, w, h, u, v);
    const float r = 0.55f;
    const float cy = -0.4f;
    const float half =
        v < cy ? std::sqrt(std::max(0.0f, r * r - (v - cy) * (v - cy))) / r : std::max(0.0f, (1 - v) / (1 - cy)) * 1.0f;
    if (std::fabs(u) > half || v < cy - r) return false;
    const float shine = Clamp01(1 - std::hypot(u + 0.3f, v - cy - 0.2f) * 3);
    out = {std::min(255, col.r + static_cast<int>(200 * shine)), std::min(255, col.g + static_cast<int>(200 * shine)),
           std::min(255, col.b + static_cast<int>(200 * shine)), 235};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, Meta());
}

// A few round bubbles with bright rims.
bool Bubbles(const std::filesystem::path& root, const std::string& name, int size, Rgba col) {
  const float bubbles[][3] = {
      {-0.45f, -0.4f, 0.35f}, {0.35f, -0.1f, 0.28f}, {-0.1f, 0.45f, 0.22f}, {0.5f, 0.6f, 0.14f}};
  auto shade = [=](int x, int y, Rgba& out) {
    float u = 0, v = 0;
    Unit(x, y, size, size, u, v);
    for (const auto& b : bubbles) {
      const float d = std::hypot(u - b[0], v - b[1]) / b[2];
      if (d > 1) continue;
      const float rim = Clamp01((d - 0.6f) / 0.4f);
      out = {std::min(255, col.r + static_cast<int>(120 * rim)), std::min(255, col.g + static_cast<int>(120 * rim)),
             std::min(255, col.b + static_cast<int>(120 * rim)), Alpha(0.35f + 0.6f * rim)};
      return true;
    }
    return false;
  };
  return tools::PaintSprite(root, name, size, size, shade, Meta());
}

// A flame: a tapering tongue, white-yellow at its core.
bool Flame(const std::filesystem::path& root, const std::string& name, int w, int h, Rgba col) {
  auto shade = [=](int x, int y, Rgba& out) {
    float u = 0, v = 0;
    Unit(x, y, w, h, u, v);
    const float t = (v + 1) / 2;  // 0 bottom, 1 tip
    const float half = std::sin((1 - t) * kPi * 0.5f + 0.2f) * (1 - t * t) * 0.9f + 0.02f * std::sin(v * 9);
    if (std::fabs(u) > half) return false;
    const float core = Clamp01(1 - std::fabs(u) / std::max(half, 0.01f)) * (1 - t);
    out = {255, std::min(255, col.g + static_cast<int>(180 * core)),
           std::min(255, col.b + static_cast<int>(200 * core)), Alpha(0.9f - t * 0.4f)};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, Meta(0.2f));
}

// An arrow pointing down (weakness) or a crosshair (a mark) or a cross (a curse).
bool Sign(const std::filesystem::path& root, const std::string& name, int size, Rgba col, char kind) {
  auto shade = [=](int x, int y, Rgba& out) {
    float u = 0, v = 0;
    Unit(x, y, size, size, u, v);
    bool in = false;
    if (kind == 'v') {
      in = (std::fabs(u) < 0.22f && v > -0.1f && v < 0.9f) ||
           (v <= -0.1f && v > -0.9f && std::fabs(u) < (v + 0.9f) * 0.9f);
    } else if (kind == '+') {
      const float d = std::hypot(u, v);
      in = std::fabs(d - 0.7f) < 0.12f || ((std::fabs(u) < 0.08f || std::fabs(v) < 0.08f) && d < 0.95f && d > 0.3f);
    } else {
      in = (std::fabs(u - v) < 0.2f || std::fabs(u + v) < 0.2f) && std::fabs(u) < 0.8f && std::fabs(v) < 0.8f;
    }
    if (!in) return false;
    out = col;
    return true;
  };
  return tools::PaintSprite(root, name, size, size, shade, Meta());
}

// A block of ice: a translucent six-sided crystal with light edges.
bool Crystal(const std::filesystem::path& root, const std::string& name, int w, int h, Rgba col) {
  auto shade = [=](int x, int y, Rgba& out) {
    float u = 0, v = 0;
    Unit(x, y, w, h, u, v);
    const float edge = std::max(std::fabs(u), std::fabs(u) * 0.5f + std::fabs(v) * 0.85f);
    if (edge > 1) return false;
    const float rim = Clamp01((edge - 0.85f) / 0.15f);
    const float facet = (u > 0) == (v > 0) ? 0.1f : 0;
    out = {std::min(255, col.r + static_cast<int>(100 * rim)), std::min(255, col.g + static_cast<int>(60 * rim)), 255,
           Alpha(0.35f + facet + 0.55f * rim)};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, Meta());
}

// The sword on the player's back ("jianke"): a pale blade over a dark wrapped hilt, upright.
bool Blade(const std::filesystem::path& root, const std::string& name) {
  constexpr int w = 6, h = 44;
  auto shade = [](int x, int y, Rgba& out) {
    const int fromBottom = h - 1 - y;
    if (fromBottom < 10) {  // hilt, with a guard at its top
      if (fromBottom >= 8) {
        out = {200, 170, 60, 255};
        return true;
      }
      if (x < 1 || x > 4) return false;
      out = (fromBottom % 2) ? Rgba{60, 40, 70, 255} : Rgba{30, 20, 40, 255};
      return true;
    }
    const int half = fromBottom > h - 5 ? 1 : 2;  // the blade tapers at the tip
    if (x < 3 - half || x > 2 + half) return false;
    out = x == 3 - half ? Rgba{250, 252, 255, 255} : Rgba{170, 185, 200, 255};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, "{\"pixelsPerUnit\": 32, \"pivot\": [0.5, 0.1]}");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "buff-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  const std::string dir = "Image/Effects/Buffs/";
  bool ok = Stars(root, dir + "Stun", 48, 20, Rgba{255, 230, 80, 255}, 3);
  ok &= Ring(root, dir + "Exposed", 48, 64, Rgba{255, 70, 50, 220}, 0.12f, 0.0f);
  ok &= Drop(root, dir + "Bleed", 12, 18, Rgba{200, 20, 30, 255});
  ok &= Sign(root, dir + "Weak", 20, Rgba{170, 90, 230, 255}, 'v');
  ok &= Sign(root, dir + "Mark", 28, Rgba{255, 60, 60, 255}, '+');
  ok &= Bubbles(root, dir + "Poison", 40, Rgba{70, 200, 60, 255});
  ok &= Ring(root, dir + "FreeShot", 24, 24, Rgba{90, 220, 255, 255}, 0.25f, 0.2f);
  ok &= Sign(root, dir + "Curse", 24, Rgba{120, 40, 160, 255}, 'x');
  ok &= Flame(root, dir + "Burn", 24, 36, Rgba{255, 110, 20, 255});
  ok &= Ring(root, dir + "Mire", 64, 16, Rgba{110, 80, 40, 255}, 0.3f, 0.8f);
  ok &= Ring(root, dir + "Guard", 56, 72, Rgba{80, 160, 255, 200}, 0.1f, 0.35f);
  ok &= Ring(root, dir + "Block", 56, 72, Rgba{255, 200, 60, 230}, 0.14f, 0.2f);
  ok &= Ring(root, dir + "Slow", 52, 14, Rgba{140, 170, 220, 255}, 0.3f, 0.3f);
  ok &= Crystal(root, dir + "Freeze", 44, 64, Rgba{150, 220, 255, 255});
  ok &= Ring(root, dir + "SwordSoul", 60, 76, Rgba{255, 250, 220, 230}, 0.16f, 0.25f);
  ok &= Blade(root, "Image/Characters/Player/Jianke");
  if (!ok) {
    std::fprintf(stderr, "buff-art: could not write every image\n");
    return 1;
  }
  return 0;
}
