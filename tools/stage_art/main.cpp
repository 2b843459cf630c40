// Writes each stage type's own look into the built content folder: a tile sheet
// "Image/Stage/<Type>/Tiles" and three parallax layers "Image/Stage/<Type>/BG_Far", "BG_Mid" and
// "BG_Near". The sheet holds six 16-pixel tiles in a row: 0 ground with its surface on top,
// 1 wall, 2 one-way platform, 3 ground inside, 4 the platform's end, 5 a decoration standing on
// the ground. Tiles 0 to 3 mean what they mean on the shared sheet "Image/Stage/Tiles", so a
// room keeps its palette whichever sheet it takes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/common/sprite_file.hpp"

namespace {

using tools::Clamp01;
using tools::Mix;
using tools::Rgba;

enum Type { kForest, kCave, kRuins, kCastle, kAbyss, kVoid, kTypes };
constexpr std::array<const char*, kTypes> kNames{"Forest", "Cave", "Ruins", "Castle", "Abyss", "Void"};

constexpr int kTile = 16;
constexpr int kTiles = 6;

// A steady pseudo-random value in 0..1 for a cell of a pattern.
float Hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

Rgba Shade(Rgba c, float f) {
  return {std::clamp(static_cast<int>(c.r * f), 0, 255), std::clamp(static_cast<int>(c.g * f), 0, 255),
          std::clamp(static_cast<int>(c.b * f), 0, 255), c.a};
}

Rgba Blend(Rgba a, Rgba b, float t) { return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)}; }

std::string Meta(int ppu) { return "{\"pixelsPerUnit\": " + std::to_string(ppu) + ", \"pivot\": [0.5, 0.5]}"; }

// --- Tiles: x right, y down from the tile's top row ------------------------------------------

// The ground's body, which tiles 0 and 3 share so that a surface joins the ground under it.
Rgba Ground(Type t, int x, int y) {
  const float n = Hash(x, y, t);
  switch (t) {
    case kForest: {  // dark soil with pebbles and a root or two
      const bool pebble = Hash(x / 3, y / 3, 11) > 0.86f && (x + y) % 3 != 0;
      const bool root = std::abs((x + y / 2) % 11 - 5) == 0 && y % 7 < 4;
      Rgba c{Mix(84, 98, n), Mix(58, 68, n), Mix(38, 44, n), 255};
      if (pebble) c = {128, 116, 96, 255};
      if (root) c = {62, 42, 28, 255};
      return c;
    }
    case kCave: {  // blue-grey rock in uneven slabs
      const int row = y / 6;
      const bool seam = y % 6 == 0 || (x + row * 7 + static_cast<int>(Hash(row, 0, 3) * 5)) % 13 == 0;
      return seam ? Rgba{34, 38, 52, 255} : Rgba{Mix(66, 80, n), Mix(72, 86, n), Mix(94, 110, n), 255};
    }
    case kRuins: {  // large sandstone blocks, worn
      const bool seam = y % 8 == 7 || (x + (y / 8) * 8) % 16 == 15;
      const bool crack = (x - y + 40) % 17 == 0 && y % 8 > 2;
      if (seam) return {140, 108, 70, 255};
      if (crack) return {156, 122, 82, 255};
      return {Mix(196, 212, n), Mix(160, 176, n), Mix(108, 122, n), 255};
    }
    case kCastle: {  // small grey dressed stones
      const bool seam = y % 4 == 3 || (x + (y / 4) * 4) % 8 == 7;
      return seam ? Rgba{62, 62, 74, 255} : Rgba{Mix(118, 132, n), Mix(118, 132, n), Mix(130, 146, n), 255};
    }
    case kAbyss: {  // violet rock with glowing veins
      const float vein = std::abs(std::sin(static_cast<float>(x) * 0.7f + static_cast<float>(y) * 0.35f) +
                                  std::sin(static_cast<float>(y) * 0.9f - static_cast<float>(x) * 0.2f));
      if (vein < 0.07f) return {226, 86, 220, 255};
      return {Mix(58, 66, n), Mix(34, 38, n), Mix(80, 88, n), 255};
    }
    case kVoid:
    default: {  // near-black glass with a faint cyan grid and sparks
      const bool grid = x % 8 == 0 || y % 8 == 0;
      const bool spark = n > 0.993f;
      if (spark) return {200, 255, 255, 255};
      return grid ? Rgba{30, 70, 84, 255} : Rgba{Mix(18, 26, n), Mix(20, 28, n), Mix(32, 42, n), 255};
    }
  }
}

// The top rows of the ground where it meets the air; false below them.
bool Surface(Type t, int x, int y, Rgba& out) {
  const float n = Hash(x, 0, t + 20);
  switch (t) {
    case kForest: {  // grass with a ragged fringe
      const int depth = 3 + static_cast<int>(n * 3);
      if (y >= depth) return false;
      out = (x + y) % 3 ? Rgba{88, 164, 64, 255} : Rgba{62, 128, 50, 255};
      if (y == 0) out = {140, 206, 92, 255};
      return true;
    }
    case kCave: {  // a pale rim with dripping edges
      const int depth = 2 + (x % 5 == 2 ? 2 : 0);
      if (y >= depth) return false;
      out = y == 0 ? Rgba{150, 162, 186, 255} : Rgba{112, 122, 146, 255};
      return true;
    }
    case kRuins: {  // a worn coping with sand on it
      if (y >= 3) return false;
      out = y == 0 ? Rgba{238, 216, 160, 255} : Rgba{222, 192, 134, 255};
      if (y == 2) out = {150, 116, 76, 255};
      return true;
    }
    case kCastle: {  // flagstones with a dark lip
      if (y >= 4) return false;
      out = y == 3 ? Rgba{50, 50, 60, 255} : x % 8 == 7 ? Rgba{84, 84, 96, 255} : Rgba{156, 152, 160, 255};
      if (y == 0) out = {190, 186, 194, 255};
      return true;
    }
    case kAbyss: {  // a glowing magenta crust
      if (y >= 3) return false;
      out = y == 0 ? Rgba{255, 150, 240, 255} : Rgba{188, 64, 178, 255};
      return true;
    }
    case kVoid:
    default: {  // a bright cyan edge
      if (y >= 3) return false;
      out = y == 0 ? Rgba{200, 255, 255, 255} : y == 1 ? Rgba{70, 210, 230, 255} : Rgba{30, 90, 110, 255};
      return true;
    }
  }
}

Rgba Wall(Type t, int x, int y) {
  const float n = Hash(x, y, t + 40);
  switch (t) {
    case kForest: {  // upright logs
      const int log = x % 8;
      const bool rim = log == 0 || log == 7;
      const bool ring = (y + x / 8 * 5) % 9 == 0 && log > 1 && log < 6;
      if (rim) return {54, 36, 22, 255};
      if (ring) return {92, 62, 36, 255};
      return {Mix(120, 134, n), Mix(82, 92, n), Mix(48, 54, n), 255};
    }
    case kCave: {  // basalt columns
      const bool edge = x % 5 == 0;
      return edge ? Rgba{22, 24, 34, 255} : Rgba{Mix(44, 56, n), Mix(48, 60, n), Mix(66, 78, n), 255};
    }
    case kRuins: {  // a carved block with a glyph
      const bool frame = x == 0 || x == 15 || y == 0 || y == 15;
      const bool glyph = (x == 7 || x == 8) && y > 3 && y < 12 ? true : (y == 7 || y == 8) && x > 4 && x < 11;
      if (frame) return {132, 100, 64, 255};
      if (glyph) return {118, 88, 56, 255};
      return {Mix(178, 192, n), Mix(142, 154, n), Mix(94, 104, n), 255};
    }
    case kCastle: {  // red brick
      const bool mortar = y % 4 == 0 || (x + (y / 4) * 4) % 8 == 0;
      return mortar ? Rgba{52, 36, 36, 255} : Rgba{Mix(140, 160, n), Mix(52, 62, n), Mix(44, 52, n), 255};
    }
    case kAbyss: {  // faceted crystal
      const int f = (x + y) % 8 < 4 ? 1 : 0;
      const bool edge = (x + y) % 8 == 0 || (x - y + 16) % 8 == 0;
      if (edge) return {200, 120, 240, 255};
      return f ? Rgba{96, 48, 132, 255} : Rgba{70, 34, 104, 255};
    }
    case kVoid:
    default: {  // slate with a glowing rune
      const bool rune = (x == 4 || x == 11) ? y > 3 && y < 12 : (y == 4 || y == 11) && x > 3 && x < 12;
      if (rune && (x + y) % 2 == 0) return {120, 240, 255, 255};
      return {Mix(34, 42, n), Mix(38, 46, n), Mix(54, 64, n), 255};
    }
  }
}

// A one-way platform (open below, so it reads as one you can jump through); `end` draws its end.
bool Platform(Type t, int x, int y, bool end, Rgba& out) {
  const float n = Hash(x, y, t + 60);
  const int slab = t == kVoid ? 4 : 6;
  if (y < slab) {
    switch (t) {
      case kForest:
        out = y == 0                  ? Rgba{205, 155, 95, 255}
              : (x + y * 5) % 13 == 0 ? Rgba{120, 80, 40, 255}
                                      : Rgba{165, 115, 60, 255};
        break;
      case kCave:
        out = y == 0 ? Rgba{140, 150, 172, 255} : Rgba{Mix(78, 92, n), Mix(84, 98, n), Mix(106, 120, n), 255};
        break;
      case kRuins:
        out = y == 0 || y == slab - 1 ? Rgba{150, 116, 76, 255} : Rgba{Mix(210, 224, n), Mix(180, 192, n), 124, 255};
        break;
      case kCastle:
        out = x % 8 == 2 ? Rgba{60, 60, 70, 255} : y == 0 ? Rgba{150, 104, 60, 255} : Rgba{110, 72, 40, 255};
        break;
      case kAbyss:  // a rib of bone
        out = y == 0 ? Rgba{250, 236, 220, 255} : Rgba{Mix(206, 222, n), Mix(190, 204, n), Mix(180, 192, n), 255};
        break;
      case kVoid:
      default:  // glass
        out = y == 0 ? Rgba{210, 255, 255, 255} : Rgba{80, 200, 230, 170};
        break;
    }
    if (end && (x == 15 || x == 0)) out = Shade(out, 0.6f);
    return true;
  }
  // What holds it up: posts, a bracket tapering under its end, or nothing.
  if (end) {
    if (t == kVoid) return false;
    const float half = 4.5f - static_cast<float>(y - slab) * 0.9f;
    if (half <= 0 || std::abs(static_cast<float>(x) - 7.5f) > half) return false;
    out = t == kForest ? Rgba{95, 62, 32, 255} : t == kAbyss ? Rgba{170, 150, 140, 255} : Rgba{70, 72, 86, 255};
    if (t == kRuins) out = {150, 116, 76, 255};
    return true;
  }
  if (t == kForest && (x % 8 == 3 || x % 8 == 4)) {
    out = {95, 62, 32, 255};
    return true;
  }
  if (t == kCave && y < slab + 2 && x % 4 == 1) {  // dripping stone
    out = {70, 76, 98, 255};
    return true;
  }
  return false;
}

// A decoration standing on the ground (drawn in the air cell above it); clear elsewhere.
bool Decoration(Type t, int x, int y, Rgba& out) {
  const int up = 15 - y;  // pixels above the tile's bottom
  const float fx = static_cast<float>(x) - 7.5f;
  switch (t) {
    case kForest: {  // a tuft with two flowers
      const bool blade = x % 3 != 2 && up < 4 + (x * 5) % 5;
      const bool flower = (std::hypot(fx + 3, static_cast<float>(up) - 8) < 1.6f) ||
                          (std::hypot(fx - 3, static_cast<float>(up) - 10) < 1.6f);
      if (flower) {
        out = x < 8 ? Rgba{250, 220, 80, 255} : Rgba{240, 110, 150, 255};
        return true;
      }
      if (!blade && !((x == 4 || x == 10) && up < 9)) return false;
      out = {Mix(60, 130, static_cast<float>(up) / 9), Mix(120, 190, static_cast<float>(up) / 9), 60, 255};
      return true;
    }
    case kCave: {  // a cluster of blue crystals
      const float spikes[][3] = {{-3, 9, 2.0f}, {1, 13, 2.5f}, {4, 7, 1.8f}};
      for (const auto& s : spikes) {
        const float half = s[2] * (1 - static_cast<float>(up) / s[1]);
        if (up < static_cast<int>(s[1]) && std::abs(fx - s[0]) <= half) {
          out = fx < s[0] ? Rgba{150, 220, 255, 255} : Rgba{70, 140, 220, 255};
          return true;
        }
      }
      return false;
    }
    case kRuins: {  // a broken column stub
      if (std::abs(fx) > 4 || up > 10 - (x * 3) % 4) return false;
      out = x == 4 || x == 11 ? Rgba{150, 116, 76, 255}
            : x % 3 == 0      ? Rgba{190, 156, 104, 255}
                              : Rgba{222, 192, 138, 255};
      return true;
    }
    case kCastle: {  // a candle on a stand
      if (up >= 10 && up < 14 && std::hypot(fx, static_cast<float>(up) - 11.5f) < 2.2f) {
        out = up > 12 ? Rgba{255, 250, 200, 255} : Rgba{255, 170, 60, 255};
        return true;
      }
      if (std::abs(fx) < 1.5f && up < 10 && up > 5) {
        out = {236, 226, 200, 255};
        return true;
      }
      if (up <= 5 && std::abs(fx) < (up < 2 ? 4.0f : 1.0f)) {
        out = {70, 64, 60, 255};
        return true;
      }
      return false;
    }
    case kAbyss: {  // a glowing shard
      const float half = 3.5f * (1 - static_cast<float>(up) / 14);
      if (up > 13 || std::abs(fx + static_cast<float>(up) * 0.15f) > half) return false;
      out = std::abs(fx) < half * 0.4f ? Rgba{255, 200, 255, 255} : Rgba{210, 80, 220, 255};
      return true;
    }
    case kVoid:
    default: {  // a shard hovering over a faint glow
      const float d = std::abs(fx) + std::abs(static_cast<float>(up) - 9) * 0.6f;
      if (d < 3) {
        out = d < 1.2f ? Rgba{230, 255, 255, 255} : Rgba{90, 220, 240, 255};
        return true;
      }
      if (up < 2 && std::abs(fx) < 5) {
        out = {60, 160, 190, 140};
        return true;
      }
      return false;
    }
  }
}

bool Sheet(const std::filesystem::path& root, Type t) {
  const std::string name = std::string("Image/Stage/") + kNames[t] + "/Tiles";
  return tools::PaintSprite(
      root, name, kTile * kTiles, kTile,
      [t](int px, int y, Rgba& out) {
        const int tile = px / kTile, x = px % kTile;
        // The ground's pattern runs on across neighbouring cells of the same tile.
        switch (tile) {
          case 0:
            if (!Surface(t, x, y, out)) out = Ground(t, x, y);
            return true;
          case 1: out = Wall(t, x, y); return true;
          case 2: return Platform(t, x, y, false, out);
          case 3: out = Ground(t, x, y); return true;
          case 4: return Platform(t, x, y, true, out);
          default: return Decoration(t, x, y, out);
        }
      },
      "{\"pixelsPerUnit\": 16}");
}

// --- Backgrounds: x right, y up from the layer's bottom row -----------------------------------

float Ridge(float x, float base, float a, float f1, float b, float f2, float phase) {
  return base + a * std::sin(x * f1 + phase) + b * std::sin(x * f2 + phase * 2.3f);
}

struct Sky {
  Rgba top, horizon, far;  // the sky's gradient and the farthest silhouettes
};

constexpr std::array<Sky, kTypes> kSkies{{
    {{96, 160, 214, 255}, {214, 236, 210, 255}, {120, 160, 150, 255}},  // a clear day over hills
    {{14, 14, 24, 255}, {40, 46, 66, 255}, {26, 30, 44, 255}},          // a cave's darkness
    {{214, 116, 76, 255}, {250, 204, 140, 255}, {170, 110, 90, 255}},   // a desert dusk
    {{18, 20, 48, 255}, {70, 64, 110, 255}, {34, 34, 62, 255}},         // a castle's night
    {{40, 6, 50, 255}, {150, 40, 120, 255}, {70, 20, 80, 255}},         // the abyss's glow
    {{2, 2, 8, 255}, {14, 26, 40, 255}, {10, 20, 30, 255}},             // the void
}};

// The far layer: the sky, a line of distant shapes and the type's light in it; opaque and tall
// enough to stand behind the whole view at every screen shape.
bool Far(const std::filesystem::path& root, Type t) {
  constexpr int w = 512, h = 112;
  const Sky sky = kSkies[t];
  return tools::PaintSprite(
      root, std::string("Image/Stage/") + kNames[t] + "/BG_Far", w, h,
      [t, sky](int x, int py, Rgba& out) {
        const int y = h - 1 - py;
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float k = Clamp01((fy - 30) / 70);
        out = Blend(sky.horizon, sky.top, k);
        float line = Ridge(fx, 44, 8, 0.04f, 4, 0.11f, static_cast<float>(t));
        switch (t) {
          case kForest:
            if (std::hypot(fx - 380, fy - 86) < 7) out = {255, 248, 210, 255};  // the sun
            break;
          case kCave: {  // stalactites hang from the roof
            const float hang = 22 * Hash(x / 6, 0, 5) * (1 - std::abs(static_cast<float>(x % 6) - 2.5f) / 3);
            if (fy > static_cast<float>(h) - 8 - hang) out = {30, 32, 46, 255};
            if (Hash(x, y, 9) > 0.997f && fy > 40) out = Blend(out, {120, 200, 255, 255}, 0.6f);  // glints
            line = 40 + 14 * std::abs(std::sin(fx * 0.08f));
            break;
          }
          case kRuins:  // pyramids on the skyline
            line = std::max(line - 14, 50 - std::abs(static_cast<float>(x % 170) - 85) * 0.45f);
            if (std::hypot(fx - 120, fy - 70) < 9) out = {255, 236, 170, 255};
            break;
          case kCastle:  // a moon and far towers
            if (std::hypot(fx - 400, fy - 88) < 8) out = {236, 232, 210, 255};
            if (Hash(x, y, 3) > 0.996f && fy > 60) out = Blend(out, {220, 220, 255, 255}, 0.7f);
            if (x % 64 > 50 && x % 64 < 58) line = std::max(line, 70.0f);
            break;
          case kAbyss:  // a swirl of light
            out =
                Blend(out, {255, 120, 220, 255}, 0.35f * Clamp01(1 - std::abs(std::sin(fx * 0.03f + fy * 0.08f)) * 2));
            break;
          case kVoid:
          default:  // stars and a cold ring
            if (Hash(x, y, 7) > 0.994f) out = Blend(out, {200, 230, 255, 255}, 0.6f + 0.4f * Hash(y, x, 2));
            if (std::abs(std::hypot(fx - 380, fy - 86) - 9) < 1.2f) out = {90, 230, 250, 255};
            line = 30 + 6 * std::sin(fx * 0.02f);
            break;
        }
        if (fy < line) out = Blend(sky.far, sky.horizon, Clamp01((fy - line + 30) / 60) * 0.3f);
        return true;
      },
      Meta(4));
}

// The silhouettes of a middle (near = false) or near layer; clear where there is none.
bool Silhouette(Type t, bool near, int x, int y, Rgba& out) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const int cell = x % (near ? 56 : 40);
  const float cc = static_cast<float>(cell);
  const float ground = Ridge(fx, near ? 12 : 22, 3, 0.05f, 2, 0.17f, near ? 4.0f : 2.0f);
  bool solid = fy < ground;
  bool lit = false;
  switch (t) {
    case kForest:
      if (near) {  // round crowns on trunks
        solid |= cc >= 26 && cc < 31 && fy < 52;
        solid |= std::hypot(cc - 28, (fy - 56) * 1.3f) < 18;
      } else {  // pines
        solid |= fy < ground + 30 - std::abs(cc - 20) * 1.6f;
      }
      break;
    case kCave:  // stalagmites and rock pillars
      solid |= near ? (std::abs(cc - 28) < 7 - fy * 0.02f) : fy < ground + 34 - std::abs(cc - 20) * 2.4f;
      break;
    case kRuins:  // columns, some broken, under arches
      if (near) {
        const float top = 40 + 24 * Hash(x / 56, 1, 2);
        solid |= std::abs(cc - 28) < 6 && fy < top;
        solid |= std::abs(cc - 28) < 9 && fy < top && fy > top - 4;
      } else {
        solid |= std::abs(cc - 20) < 4 && fy < 50;
        solid |= fy > 44 && fy < 52 && std::hypot(cc - 0, fy - 44) > 16;
      }
      break;
    case kCastle:  // battlements and towers with lit windows
      if (near) {
        const bool tower = std::abs(cc - 28) < 10;
        const bool roof = fy >= 56 && std::abs(cc - 28) < 12 - (fy - 56) * 0.6f;
        solid |= (tower && fy < 56) || roof;
        lit = tower && fy > 30 && fy < 38 && std::abs(cc - 28) < 2;
      } else {
        solid |= fy < 36 || (fy < 40 && cell % 8 < 4);
        lit = fy > 20 && fy < 26 && cell % 20 == 10;
      }
      break;
    case kAbyss:  // floating islands and crystal spires
      if (near) {
        solid |= std::abs(cc - 28) < 9 - fy * 0.14f;
        lit = solid && std::abs(cc - 28) < 2 && fy > ground;
      } else {
        solid |= std::hypot(cc - 20, (fy - 44) * 3) < 14 && fy < 46;
        solid |= std::hypot(cc - 20, (fy - 46) * 4) < 14;
      }
      break;
    case kVoid:
    default:  // obelisks and floating shards
      if (near) {
        solid |= std::abs(cc - 28) < 4 && fy < 60 - std::abs(cc - 28) * 3;
        lit = std::abs(cc - 28) < 0.8f && fy > 14 && fy < 50;
      } else {
        solid = std::abs(cc - 20) + std::abs(fy - 40 - 6 * std::sin(fx * 0.1f)) < 6;
      }
      break;
  }
  if (!solid) return false;
  static constexpr std::array<Rgba, kTypes> kMid{{{70, 120, 86, 255},
                                                  {40, 44, 62, 255},
                                                  {176, 118, 82, 255},
                                                  {44, 42, 74, 255},
                                                  {90, 30, 100, 255},
                                                  {24, 40, 56, 255}}};
  static constexpr std::array<Rgba, kTypes> kNear{{{30, 62, 40, 255},
                                                   {24, 26, 36, 255},
                                                   {120, 76, 52, 255},
                                                   {26, 24, 44, 255},
                                                   {50, 14, 60, 255},
                                                   {12, 20, 30, 255}}};
  static constexpr std::array<Rgba, kTypes> kLit{{{0, 0, 0, 255},
                                                  {0, 0, 0, 255},
                                                  {0, 0, 0, 255},
                                                  {255, 200, 110, 255},
                                                  {255, 110, 230, 255},
                                                  {110, 240, 255, 255}}};
  out = lit ? kLit[t] : near ? kNear[t] : kMid[t];
  return true;
}

bool Layer(const std::filesystem::path& root, Type t, bool near) {
  const int w = 512, h = near ? 80 : 64;
  return tools::PaintSprite(
      root, std::string("Image/Stage/") + kNames[t] + (near ? "/BG_Near" : "/BG_Mid"), w, h,
      [t, near, h](int x, int py, Rgba& out) { return Silhouette(t, near, x, h - 1 - py, out); }, Meta(4));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: stage-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  bool ok = true;
  for (int i = 0; i < kTypes; ++i) {
    const auto t = static_cast<Type>(i);
    ok &= Sheet(root, t);
    ok &= Far(root, t);
    ok &= Layer(root, t, false);
    ok &= Layer(root, t, true);
  }
  if (!ok) {
    std::fprintf(stderr, "stage-art: could not write every image\n");
    return 1;
  }
  return 0;
}
