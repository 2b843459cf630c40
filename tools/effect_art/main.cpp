// Writes the combat effects' placeholder sprites into the built content folder: the three sword
// slashes, the spark the effects' particles draw, the wind-up warning, the warp rune, the stage
// exit's archway, the portal's ring unlit and lit, the shot-slash streak, the sword-storm blade,
// the dropped treasure's beam, the dash-slash cut and line, the double jump's falling sword and air
// burst, the drop attack's ground wave, the endless waves' monster entrance, the skeleton king's
// bone spike and the dead he raises, and the treasure effects' thunder bolt, blast rings and guard
// circle, and the feathers of the last boss's entrance. The names are the ones the templates under
// assets/Prefabs/Effects use.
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

// A crescent opening to the left: inside a circle, outside a smaller one set back from it.
// White at the cutting edge, fading to `tint` and transparent toward the tips. With `flip` the
// picture is turned half round, for a template that turns it back by 180 degrees.
bool Slash(const std::filesystem::path& root, const std::string& name, int w, int h, Rgba tint, bool flip, float pivotX,
           float pivotY) {
  const float cx = w * 0.18f, cy = h * 0.5f;
  const float outer = h * 0.47f, inner = h * 0.43f, shift = w * 0.16f;
  auto shade = [=](int px, int py, Rgba& out) {
    const float x = flip ? static_cast<float>(w - 1 - px) : static_cast<float>(px);
    const float y = flip ? static_cast<float>(h - 1 - py) : static_cast<float>(py);
    const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
    const float dOuter = std::sqrt(dx * dx + dy * dy);
    const float ix = x + 0.5f - (cx - shift);
    const float dInner = std::sqrt(ix * ix + dy * dy);
    if (dOuter > outer || dInner < inner || dx < 0) return false;
    const float edge = Clamp01((outer - dOuter) / (outer - inner + shift));  // 0 at the cutting edge
    const float along = std::fabs(dy) / outer;                               // 0 mid-arc, 1 at the tips
    out = {Mix(255, tint.r, edge * 2), Mix(255, tint.g, edge * 2), Mix(255, tint.b, edge * 2),
           Mix(250, 0, std::max(along * along, edge * 1.4f))};
    return out.a > 0;
  };
  return tools::PaintSprite(root, name, w, h, shade, SpriteMeta(pivotX, pivotY));
}

// A soft round dot of `col`, brightest in the middle.
bool Dot(const std::filesystem::path& root, const std::string& name, int size, Rgba col) {
  auto shade = [=](int x, int y, Rgba& out) {
    const float r = size * 0.5f;
    const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
    if (d > 1) return false;
    out = {Mix(255, col.r, d), Mix(255, col.g, d), Mix(255, col.b, d), Mix(255, 0, d * d)};
    return true;
  };
  return tools::PaintSprite(root, name, size, size, shade, SpriteMeta(0.5f, 0.5f));
}

// The wind-up warning: a red exclamation mark with a yellow rim, standing on its pivot.
bool Warning(const std::filesystem::path& root) {
  constexpr int w = 20, h = 40;
  auto inMark = [](float x, float y, float grow) {
    const bool bar = std::fabs(x - 10) <= 4 + grow && y >= 2 - grow && y <= 26 + grow;
    const bool dot = std::hypot(x - 10, y - 34) <= 4.5f + grow;
    return bar || dot;
  };
  auto shade = [&](int px, int py, Rgba& out) {
    const float x = px + 0.5f, y = py + 0.5f;
    if (inMark(x, y, 0)) {
      out = {230, 40, 30, 255};
      return true;
    }
    if (inMark(x, y, 2)) {
      out = {255, 220, 60, 255};
      return true;
    }
    return false;
  };
  return tools::PaintSprite(root, "Image/Effects/AtkReday", w, h, shade, SpriteMeta(0.5f, 0));
}

// The warp rune: a glowing ring with four marks.
bool Rune(const std::filesystem::path& root) {
  constexpr int s = 64;
  auto shade = [&](int px, int py, Rgba& out) {
    const float x = px + 0.5f - s / 2.0f, y = py + 0.5f - s / 2.0f;
    const float d = std::hypot(x, y);
    const float ring = std::fabs(d - 26) / 3;
    const float a = std::atan2(y, x);
    const float spoke = std::fabs(std::sin(2 * a)) < 0.12f && d > 12 && d < 22 ? 1.0f : 0.0f;
    const float glow = std::max(1 - ring, spoke);
    if (glow <= 0) return false;
    out = {Mix(120, 220, glow), Mix(200, 250, glow), 255, Mix(0, 240, glow)};
    return true;
  };
  return tools::PaintSprite(root, "Image/Effects/WarpRune", s, s, shade, SpriteMeta(0.5f, 0.5f));
}

// The stage exit: a stone archway standing on its pivot, dark inside with a warm light at the
// far end, so it reads as a way on from across the room.
bool ExitArch(const std::filesystem::path& root) {
  constexpr int w = 64, h = 88;
  constexpr float cx = w / 2.0f, spring = 30;  // the arch springs 30 pixels below the top
  auto shade = [&](int px, int py, Rgba& out) {
    const float x = px + 0.5f - cx, y = py + 0.5f;
    const float up = h - y;  // height above the floor
    auto inside = [&](float half, float top) {
      if (std::fabs(x) > half) return false;
      if (up <= h - spring) return up <= top;
      return std::hypot(x / half, (up - (h - spring)) / (top - (h - spring))) <= 1;
    };
    if (!inside(31, h - 1)) return false;
    if (inside(20, h - 12)) {
      // The doorway: dark at the top, lit warmly toward the floor.
      const float t = Clamp01(up / (h - 12.0f));
      const float core = Clamp01(1 - std::fabs(x) / 20) * (1 - t);
      out = {Mix(40, 255, core), Mix(30, 190, core), Mix(50, 90, core), 255};
      return true;
    }
    // Stone blocks: rows of 10 pixels, the joints offset every other row, and lit from the left.
    const int row = static_cast<int>(up) / 10;
    const bool joint = static_cast<int>(up) % 10 == 0 || (static_cast<int>(x + 40 + (row % 2) * 6) % 12 == 0);
    const int shade = x < 0 ? 150 : 120;
    const int v = joint ? shade - 50 : shade;
    out = {v, v - 6, v - 16, 255};
    return true;
  };
  return tools::PaintSprite(root, "Image/Effects/ExitArch", w, h, shade, SpriteMeta(0.5f, 0.0f));
}

// A portal: a standing ring of light on its pivot. The unlit one is a dim grey-blue band; the
// lit one, drawn over it once the portal works, glows bright with a light inside.
bool PortalRing(const std::filesystem::path& root, const std::string& name, bool lit) {
  constexpr int w = 64, h = 80;
  auto shade = [&](int px, int py, Rgba& out) {
    const float x = (px + 0.5f - w / 2.0f) / (w / 2.0f - 3), y = (py + 0.5f - h / 2.0f) / (h / 2.0f - 3);
    const float d = std::hypot(x, y);
    const float band = 1 - std::fabs(d - 0.85f) / 0.13f;            // the ring itself
    const float fill = lit ? Clamp01(1 - d / 0.8f) * 0.55f : 0.0f;  // the light inside a lit ring
    const float glow = std::max(band, fill);
    if (glow <= 0) return false;
    if (lit)
      out = {Mix(120, 235, glow), Mix(200, 250, glow), 255, Mix(0, 250, glow)};
    else
      out = {Mix(60, 110, glow), Mix(70, 120, glow), Mix(90, 150, glow), Mix(0, 220, glow)};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, SpriteMeta(0.5f, 0.0f));
}

// The monster entrance of the endless waves: a violet glow with eight rays.
bool BossShow(const std::filesystem::path& root) {
  constexpr int s = 64;
  auto shade = [&](int px, int py, Rgba& out) {
    const float x = px + 0.5f - s / 2.0f, y = py + 0.5f - s / 2.0f;
    const float d = std::hypot(x, y) / (s / 2.0f);
    if (d >= 1) return false;
    const float ray = std::pow(std::fabs(std::cos(4 * std::atan2(y, x))), 8.0f) * (1 - d);
    const float glow = std::max(Clamp01(1 - d * 1.6f), ray);
    if (glow <= 0.02f) return false;
    out = {Mix(150, 255, glow), Mix(60, 220, glow), 255, Mix(0, 235, glow)};
    return true;
  };
  return tools::PaintSprite(root, "Image/Effects/BossShow", s, s, shade, SpriteMeta(0.5f, 0.5f));
}

// A thin streak, brightest along its middle line, thinning toward the ends.
bool Streak(const std::filesystem::path& root, const std::string& name, int w, int h, Rgba col, bool vertical) {
  auto shade = [=](int px, int py, Rgba& out) {
    const float along = vertical ? (py + 0.5f) / h : (px + 0.5f) / w;
    const float across =
        vertical ? std::fabs(px + 0.5f - w / 2.0f) / (w / 2.0f) : std::fabs(py + 0.5f - h / 2.0f) / (h / 2.0f);
    const float width = std::sin(along * kPi);
    if (across > width) return false;
    const float t = across / std::max(width, 0.01f);
    out = {Mix(255, col.r, t), Mix(255, col.g, t), Mix(255, col.b, t), Mix(245, 40, t)};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, SpriteMeta(0.5f, 0.5f));
}

// A beam one unit long from its left end (the pivot), bright at its core: skill steps stretch it
// along x to the length they reach.
bool Beam(const std::filesystem::path& root, const std::string& name, int h, Rgba col) {
  const int w = 32;
  auto shade = [=](int, int py, Rgba& out) {
    const float across = std::fabs(py + 0.5f - h / 2.0f) / (h / 2.0f);
    out = {Mix(255, col.r, across), Mix(255, col.g, across), Mix(255, col.b, across), Mix(250, 30, across * across)};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, SpriteMeta(0.0f, 0.5f));
}

// A glowing ring `thick` pixels wide, squashed to `h` rows (a flat ellipse when h < w); with
// `dome` only its upper half, standing on its pivot, as a wave rising from the ground.
bool Ring(const std::filesystem::path& root, const std::string& name, int w, int h, float thick, Rgba col, bool dome) {
  const int rows = dome ? h / 2 : h;
  auto shade = [=](int px, int py, Rgba& out) {
    const float rx = w / 2.0f, ry = h / 2.0f;
    const float x = (px + 0.5f - rx) / rx;
    const float y = (py + 0.5f - ry) / ry;
    // Distance from the ring's middle line in pixels, so the band is as thick across as up.
    const float d = std::sqrt(x * x + y * y);
    const float band = std::fabs(d - (1 - thick / rx)) * std::min(rx, ry) / (thick / 2);
    const float glow = 1 - band;
    if (glow <= 0) return false;
    out = {Mix(col.r, 255, glow), Mix(col.g, 255, glow), Mix(col.b, 255, glow), Mix(60, 255, glow)};
    return true;
  };
  return tools::PaintSprite(root, name, w, rows, shade, SpriteMeta(0.5f, dome ? 0.0f : 0.5f));
}

// Three pale spikes rising from a pivot on the ground, the middle one tallest.
bool Spikes(const std::filesystem::path& root, const std::string& name, int w, int h) {
  auto shade = [=](int px, int py, Rgba& out) {
    const float x = px + 0.5f, up = h - (py + 0.5f);  // height above the ground row
    struct Spike {
      float at, half, tall;
    };
    const Spike spikes[] = {
        {w * 0.5f, w * 0.16f, h * 0.98f}, {w * 0.24f, w * 0.12f, h * 0.6f}, {w * 0.77f, w * 0.12f, h * 0.7f}};
    for (const Spike& s : spikes) {
      const float half = s.half * (1 - up / s.tall);
      if (up > s.tall || std::fabs(x - s.at) > half) continue;
      const float light = x < s.at ? 0.3f : 0.0f;
      out = {Mix(205, 250, light), Mix(195, 245, light), Mix(170, 225, light), 255};
      return true;
    }
    return false;
  };
  return tools::PaintSprite(root, name, w, h, shade, SpriteMeta(0.5f, 0));
}

// One of the raised dead, standing on its pivot: a skull over a ribcage, glowing faintly green.
bool RisenDead(const std::filesystem::path& root, const std::string& name, int w, int h) {
  auto shade = [=](int px, int py, Rgba& out) {
    const float x = px + 0.5f - w / 2.0f, y = py + 0.5f;  // y down from the top
    const float skullR = w * 0.3f, skullY = skullR + 1;
    const float ds = std::hypot(x, (y - skullY) * 1.1f);
    if (ds <= skullR) {
      const bool eye = std::hypot(std::fabs(x) - skullR * 0.42f, y - skullY) < skullR * 0.24f;
      out = eye ? Rgba{60, 255, 140, 255} : Rgba{220, 235, 215, 255};
      return true;
    }
    const float top = skullY + skullR + 2;
    if (y < top) return false;
    const float spine = std::fabs(x) <= 1.5f ? 1.0f : 0.0f;
    const float ribRow = std::fmod(y - top, 5.0f);
    const float ribHalf = w * 0.36f * (1 - (y - top) / (h - top) * 0.5f);
    const bool rib = ribRow < 2 && std::fabs(x) <= ribHalf && y < h * 0.8f;
    const bool leg = y >= h * 0.8f && std::fabs(std::fabs(x) - w * 0.16f) <= 1.5f;
    if (spine <= 0 && !rib && !leg) return false;
    out = {190, 225, 195, 235};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, SpriteMeta(0.5f, 0));
}

}  // namespace

// A jagged bolt striking down to its pivot at the bottom: a white core in a `col` glow, wide
// enough to read on a phone.
bool Bolt(const std::filesystem::path& root, const std::string& name, int w, int h, Rgba col) {
  auto path = [=](float y) {  // the bolt's x at row y (0 top): zigzags of decreasing swing
    const float t = y / static_cast<float>(h);
    const float zig = std::fabs(std::fmod(t * 5.0f, 2.0f) - 1.0f) * 2.0f - 1.0f;
    return w * 0.5f + zig * w * 0.28f * (1.0f - 0.5f * t);
  };
  auto shade = [=](int px, int py, Rgba& out) {
    const float d = std::fabs(px + 0.5f - path(static_cast<float>(h - 1 - py)));
    const float core = w * 0.07f, glow = w * 0.2f;
    if (d > glow) return false;
    const float k = d < core ? 0.0f : (d - core) / (glow - core);
    out = {Mix(255, col.r, k), Mix(255, col.g, k), Mix(255, col.b, k), Mix(255, 0, k)};
    return true;
  };
  return tools::PaintSprite(root, name, w, h, shade, SpriteMeta(0.5f, 0.0f));
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "effect-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  const Rgba ice{120, 200, 255, 255};
  bool ok = Slash(root, "Image/Effects/Slash_1", 64, 80, ice, false, 0.15f, 0.26f);
  // The second swing's template turns its picture by 180 degrees; drawn turned, it shows upright.
  ok &= Slash(root, "Image/Effects/Slash_2", 64, 80, Rgba{170, 150, 255, 255}, true, 0.85f, 0.74f);
  ok &= Slash(root, "Image/Effects/Slash_3", 96, 104, Rgba{255, 190, 90, 255}, false, 0.12f, 0.16f);
  ok &= Dot(root, "Image/Effects/Spark", 8, Rgba{255, 230, 150, 255});
  ok &= Warning(root);
  ok &= Rune(root);
  ok &= ExitArch(root);
  ok &= PortalRing(root, "Image/Effects/PortalRing", false);
  ok &= PortalRing(root, "Image/Effects/PortalRingLit", true);
  ok &= BossShow(root);
  ok &= Streak(root, "Image/Effects/Feather", 12, 40, Rgba{236, 232, 255, 255}, true);
  ok &= Streak(root, "Image/Effects/ShotSlash", 80, 16, Rgba{180, 230, 255, 255}, false);
  ok &= Streak(root, "Image/Effects/SwordStorm", 24, 96, Rgba{150, 220, 255, 255}, true);
  // The golden beam a dropped treasure appears in.
  ok &= Streak(root, "Image/Effects/TreasureBeam", 32, 128, Rgba{255, 200, 60, 255}, true);
  ok &= Streak(root, "Image/Effects/IISenBold", 112, 20, Rgba{255, 90, 80, 255}, false);
  ok &= Streak(root, "Image/Effects/IISenLine", 128, 10, Rgba{255, 240, 220, 255}, false);
  ok &= Streak(root, "Image/Effects/SwordFall", 20, 96, Rgba{255, 210, 110, 255}, true);
  ok &= Ring(root, "Image/Effects/AirBurst", 96, 96, 10, Rgba{200, 120, 255, 255}, false);
  ok &= Ring(root, "Image/Effects/DropWave", 192, 96, 14, Rgba{255, 170, 80, 255}, true);
  ok &= Beam(root, "Image/Effects/LaserBeam", 12, Rgba{255, 120, 200, 255});
  ok &= Dot(root, "Image/Effects/FireDrop", 24, Rgba{255, 110, 30, 255});
  ok &= Streak(root, "Image/Effects/LightningBolt", 48, 14, Rgba{150, 200, 255, 255}, false);
  ok &= Spikes(root, "Image/Effects/BoneSpike", 40, 56);
  ok &= RisenDead(root, "Image/Effects/RisenDead", 28, 52);
  // The treasure effects.
  ok &= Bolt(root, "Image/Effects/ThunderBolt", 40, 160, Rgba{120, 170, 255, 255});
  // 4.43 units across at scale 1, so the blast of 5009 scaled by 0.2257586 × its size shows that size.
  ok &= Ring(root, "Image/Effects/BlastRing", 142, 142, 16, Rgba{255, 150, 40, 255}, false);
  ok &= Ring(root, "Image/Effects/BigBlastRing", 192, 192, 20, Rgba{170, 60, 255, 255}, false);
  ok &= Ring(root, "Image/Effects/BloodRing", 96, 96, 12, Rgba{220, 20, 40, 255}, false);
  ok &= Ring(root, "Image/Effects/GroundCircle", 192, 64, 10, Rgba{90, 200, 120, 255}, false);
  ok &= Ring(root, "Image/Effects/GuardCircle", 96, 96, 8, Rgba{255, 230, 120, 255}, false);
  if (!ok) {
    std::fprintf(stderr, "effect-art: could not write every image\n");
    return 1;
  }
  return 0;
}
