// Writes the projectiles' placeholder sprites into the built content folder: the shuriken kinds'
// stars and kunai, the slime's acid spit, the archer's bone arrow, the skeleton's bone, the golem's
// boulder, the shadow mage's orb and the angel's lance. Each points right (a shot flying left is
// mirrored by its template's x scale). The names are the ones the templates under
// assets/Prefabs/Bullets use.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/common/sprite_file.hpp"

namespace {

using tools::Clamp01;
using tools::kPi;
using tools::Mix;
using tools::Rgba;
using tools::SpriteMeta;

// A star of `points` blades around a hole, `tint` toward the tips, a light edge on each blade.
bool Star(const std::filesystem::path& root, const std::string& name, int size, int points, Rgba tint) {
  auto shade = [=](int px, int py, Rgba& out) {
    const float r = size * 0.5f;
    const float x = (px + 0.5f - r) / r, y = (py + 0.5f - r) / r;
    const float d = std::hypot(x, y);
    if (d < 0.16f) return false;  // the hole
    const float a = std::atan2(y, x);
    // Blade width falls off from the hub (0.55) to the point (1.0).
    const float blade = std::fabs(std::cos(a * points * 0.5f));
    const float reach = 0.42f + 0.58f * std::pow(blade, 6.0f);
    if (d > reach) return false;
    const float edge = Clamp01((reach - d) * 8);
    out = {Mix(235, tint.r, d), Mix(240, tint.g, d), Mix(250, tint.b, d), Mix(120, 255, edge)};
    return true;
  };
  return tools::PaintSprite(root, name, size, size, shade, SpriteMeta(0.5f, 0.5f));
}

// A kunai lying along x, point to the right: a ring, a wrapped grip and a leaf blade.
bool Kunai(const std::filesystem::path& root, const std::string& name, int w, int h, Rgba blade) {
  auto shade = [=](int px, int py, Rgba& out) {
    const float x = px + 0.5f, y = py + 0.5f - h / 2.0f;
    if (x < h) {  // the ring
      const float d = std::hypot(x - h / 2.0f, y);
      if (d > h * 0.45f || d < h * 0.25f) return false;
      out = {150, 120, 90, 255};
      return true;
    }
    if (x < w * 0.45f) {  // the grip, banded
      if (std::fabs(y) > h * 0.16f) return false;
      const bool band = static_cast<int>(x / 3) % 2 == 0;
      out = band ? Rgba{90, 60, 50, 255} : Rgba{140, 90, 60, 255};
      return true;
    }
    const float t = (x - w * 0.45f) / (w * 0.55f);  // 0 at the guard, 1 at the point
    const float half = h * 0.42f * std::sin(std::min(1.0f, t * 1.6f + 0.2f) * kPi * 0.5f) * (1 - t);
    if (std::fabs(y) > half + 0.5f) return false;
    const float light = y < 0 ? 0.3f : 0.0f;
    out = {Mix(blade.r, 255, light), Mix(blade.g, 255, light), Mix(blade.b, 255, light), 255};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, SpriteMeta(0.5f, 0.5f));
}

// A blob with a trailing tail to the left, glossy on top.
bool Spit(const std::filesystem::path& root, const std::string& name, int w, int h, Rgba col) {
  auto shade = [=](int px, int py, Rgba& out) {
    const float cx = w - h * 0.5f, r = h * 0.45f;
    const float x = px + 0.5f, y = py + 0.5f - h / 2.0f;
    float d = std::hypot(x - cx, y) / r;
    if (x < cx) d = std::max(d, std::fabs(y) / (r * (x - 0) / cx + 0.01f));
    if (d > 1) return false;
    const bool gloss = std::hypot(x - cx - r * 0.2f, y + r * 0.35f) < r * 0.25f;
    out = gloss ? Rgba{230, 255, 220, 255} : Rgba{Mix(col.r, 40, d), Mix(col.g, 90, d), Mix(col.b, 30, d), 255};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, SpriteMeta(0.75f, 0.5f));
}

// A bone arrow: a pale shaft, a triangular head on the right and fletching on the left.
bool Arrow(const std::filesystem::path& root, const std::string& name, int w, int h) {
  auto shade = [=](int px, int py, Rgba& out) {
    const float x = px + 0.5f, y = std::fabs(py + 0.5f - h / 2.0f);
    const float head = w * 0.78f;
    if (x >= head) {
      if (y > (w - x) / (w - head) * h * 0.45f) return false;
      out = {210, 205, 190, 255};
      return true;
    }
    if (x < w * 0.22f) {
      if (y > h * 0.42f * (1 - x / (w * 0.22f)) + 1) return false;
      out = {170, 60, 50, 255};
      return true;
    }
    if (y > 1.2f) return false;
    out = {235, 228, 205, 255};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, SpriteMeta(0.5f, 0.5f));
}

// A bone lying along x: a pale shaft between two double knobs.
bool Bone(const std::filesystem::path& root, const std::string& name, int w, int h) {
  auto shade = [=](int px, int py, Rgba& out) {
    const float x = px + 0.5f, y = py + 0.5f - h / 2.0f;
    const float r = h * 0.27f;
    bool in = std::fabs(y) <= h * 0.16f && x > r && x < w - r;
    for (const float cx : {r, w - r})
      for (const float cy : {-r * 0.8f, r * 0.8f}) in = in || std::hypot(x - cx, y - cy) <= r;
    if (!in) return false;
    const float light = y < 0 ? 0.35f : 0.0f;
    out = {Mix(215, 255, light), Mix(205, 250, light), Mix(180, 235, light), 255};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, SpriteMeta(0.5f, 0.5f));
}

// A lumpy grey rock with darker cracks and a lit upper left.
bool Boulder(const std::filesystem::path& root, const std::string& name, int size) {
  auto shade = [=](int px, int py, Rgba& out) {
    const float r = size * 0.5f;
    const float x = (px + 0.5f - r) / r, y = (py + 0.5f - r) / r;
    const float a = std::atan2(y, x);
    const float edge = 0.86f + 0.08f * std::sin(a * 5) + 0.05f * std::cos(a * 3 + 1);
    const float d = std::hypot(x, y);
    if (d > edge) return false;
    const float light = Clamp01(0.5f - (x + y) * 0.45f);
    const bool crack = std::fabs(y - 0.35f * x - 0.1f) < 0.05f && x > -0.4f && x < 0.5f;
    const int base = crack ? 70 : Mix(95, 175, light);
    out = {base, base - 4, base - 12, 255};
    return true;
  };
  return tools::PaintSprite(root, name, size, size, shade, SpriteMeta(0.5f, 0.5f));
}

// An orb of shadow: a dark violet core inside a bright rim.
bool Orb(const std::filesystem::path& root, const std::string& name, int size, Rgba rim) {
  auto shade = [=](int px, int py, Rgba& out) {
    const float r = size * 0.5f;
    const float d = std::hypot(px + 0.5f - r, py + 0.5f - r) / r;
    if (d > 1) return false;
    const float t = Clamp01((d - 0.45f) / 0.55f);
    out = {Mix(40, rim.r, t), Mix(10, rim.g, t), Mix(70, rim.b, t), Mix(255, 60, t * t)};
    return true;
  };
  return tools::PaintSprite(root, name, size, size, shade, SpriteMeta(0.5f, 0.5f));
}

// A lance of light along x, point to the right: a bright shaft, a leaf head and a cross guard.
bool Lance(const std::filesystem::path& root, const std::string& name, int w, int h) {
  auto shade = [=](int px, int py, Rgba& out) {
    const float x = px + 0.5f, y = std::fabs(py + 0.5f - h / 2.0f);
    const float head = w * 0.72f, guard = w * 0.68f;
    if (x >= head) {
      const float t = (x - head) / (w - head);  // 0 at the head's base, 1 at the point
      if (y > h * 0.5f * std::sin((1 - t) * kPi * 0.6f + 0.3f) * (1 - t)) return false;
      out = {255, 250, 220, 255};
      return true;
    }
    if (x >= guard) {
      out = {255, 200, 70, 255};
      return true;
    }
    if (y > h * 0.12f) return false;
    out = {255, Mix(230, 190, x / guard), 120, Mix(90, 255, x / guard)};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, SpriteMeta(0.5f, 0.5f));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "shot-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  bool ok = Star(root, "Image/Bullets/Shuriken_Basic", 20, 4, Rgba{150, 160, 175, 255});
  ok &= Star(root, "Image/Bullets/Shuriken_Pierce", 22, 4, Rgba{110, 190, 255, 255});
  ok &= Star(root, "Image/Bullets/Shuriken_Hunter", 22, 6, Rgba{255, 120, 90, 255});
  ok &= Star(root, "Image/Bullets/Shuriken_Spirit", 20, 5, Rgba{170, 255, 230, 255});
  ok &= Star(root, "Image/Bullets/Shuriken_Venom", 20, 4, Rgba{140, 230, 90, 255});
  ok &= Star(root, "Image/Bullets/Shuriken_Twin", 18, 4, Rgba{210, 150, 255, 255});
  ok &= Kunai(root, "Image/Bullets/Kunai_Breaker", 36, 12, Rgba{190, 200, 215, 255});
  ok &= Spit(root, "Image/Bullets/SlimeSpit", 24, 14, Rgba{120, 230, 80, 255});
  ok &= Arrow(root, "Image/Bullets/BoneArrow", 40, 10);
  ok &= Bone(root, "Image/Bullets/Bone", 30, 12);
  ok &= Boulder(root, "Image/Bullets/Boulder", 44);
  ok &= Orb(root, "Image/Bullets/ShadowOrb", 20, Rgba{200, 140, 255, 255});
  ok &= Lance(root, "Image/Bullets/HolyLance", 88, 16);
  if (!ok) {
    std::fprintf(stderr, "shot-art: could not write every image\n");
    return 1;
  }
  return 0;
}
