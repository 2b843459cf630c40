// Writes the start-up pages' sprites into the built content folder: the title's night backdrop,
// the game's emblem, the studio logo, the menu panel and cursor, and the save-slot rows. Shapes
// come from distance fields; every word on these pages is a label, so no text is drawn here.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/common/game_palette.hpp"
#include "tools/common/sdf_paint.hpp"

namespace {

using namespace tools::sdf;
using namespace tools::palette;

using Points = std::vector<std::pair<float, float>>;

// A ridge line across the picture from `baseY`, its peaks given as (x, height) pairs, closed
// along the bottom edge.
Sdf Ridge(float w, float h, float baseY, const Points& peaks) {
  Points pts{{-4, h + 4}, {-4, baseY}};
  for (const auto& [x, top] : peaks) pts.emplace_back(x, baseY - top);
  pts.emplace_back(w + 4, baseY);
  pts.emplace_back(w + 4, h + 4);
  return Polygon(pts);
}

// The title's backdrop: a dusk sky over three ranges of mountains, a pale moon with a halo and a
// scatter of stars; the lowest range is nearly black so labels over it read clearly.
Picture Backdrop(int w, int h) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Picture p(w, h);
  p.Layer(RoundRect(0, 0, fw, fh, 0), Vertical(Hex(0x0C1024), Hex(0x4A2A4E), 0, fh * 0.78f));
  // Stars: a fixed, hand-spread pattern so every build draws the same sky.
  const Points stars = {{90, 60},   {180, 140}, {260, 40},  {340, 110}, {430, 70},   {520, 160}, {610, 50},
                        {700, 120}, {760, 30},  {860, 90},  {1120, 60}, {1190, 150}, {1240, 40}, {140, 230},
                        {300, 210}, {480, 250}, {660, 220}, {820, 200}, {1000, 240}, {1160, 220}};
  for (std::size_t i = 0; i < stars.size(); ++i) {
    const float r = 1.2f + static_cast<float>(i % 3) * 0.6f;
    p.Layer(Circle(stars[i].first, stars[i].second, r), Flat(kWhite), 0.55f + 0.15f * static_cast<float>(i % 3));
  }
  const float mx = fw * 0.76f, my = fh * 0.27f;
  for (int ring = 4; ring >= 1; --ring)
    p.Layer(Circle(mx, my, 78 + 26 * static_cast<float>(ring)), Flat(Hex(0xF3E3C0)), 0.05f);
  p.Layer(Circle(mx, my, 78), Vertical(Hex(0xFFF6E0), Hex(0xE9CF9C), my - 78, my + 78));
  p.Layer(Circle(mx - 22, my - 14, 14), Flat(Hex(0xD9BD86)), 0.45f);
  p.Layer(Circle(mx + 26, my + 22, 9), Flat(Hex(0xD9BD86)), 0.4f);
  p.Layer(
      Ridge(fw, fh, fh * 0.70f, {{120, 120}, {300, 60}, {470, 170}, {640, 80}, {820, 200}, {1010, 90}, {1180, 150}}),
      Vertical(Hex(0x3A2950), Hex(0x241C38), fh * 0.4f, fh * 0.75f));
  p.Layer(Ridge(fw, fh, fh * 0.80f, {{60, 60}, {250, 130}, {420, 50}, {600, 120}, {760, 40}, {940, 140}, {1130, 70}}),
          Flat(Hex(0x1A1630)));
  p.Layer(Ridge(fw, fh, fh * 0.90f, {{180, 40}, {380, 90}, {560, 30}, {880, 80}, {1060, 30}, {1240, 60}}),
          Flat(Hex(0x0B0A16)));
  // A thin mist band between the ranges.
  p.Layer(RoundRect(0, fh * 0.74f, fw, fh * 0.80f, 0), Flat(Hex(0xC9A6C8)), 0.08f);
  return p;
}

// The game's emblem: a red sun behind a single blade drawn corner to corner, in a gold ring.
Picture Emblem(int size) {
  const float s = static_cast<float>(size), c = s / 2;
  Picture p(size, size);
  p.Layer(Circle(c, c, c - 2), Flat(kInk), 0.75f);
  p.Layer(Circle(c, c, c * 0.62f), Vertical(Hex(0xE9483E), kRedDark, c * 0.38f, c * 1.62f));
  p.Layer(Band(Circle(c, c, c - 2), 0, 4), Flat(kGold));
  p.Layer(Band(Circle(c, c, c - 12), 0, 1.5f), Flat(kGoldDark));
  // The blade: a long tapering polygon with a guard and a wrapped grip.
  const float a = s * 0.16f, b = s * 0.84f;
  p.Layer(Polygon({{b, a},
                   {b - s * 0.05f, a + s * 0.015f},
                   {a + s * 0.26f, b - s * 0.30f},
                   {a + s * 0.30f, b - s * 0.26f},
                   {b - s * 0.015f, a + s * 0.05f}}),
          Flat(Hex(0xE8ECF4)));
  p.Layer(Segment(a + s * 0.20f, b - s * 0.34f, a + s * 0.34f, b - s * 0.20f, s * 0.022f), Flat(kGold));
  p.Layer(Segment(a + s * 0.06f, b - s * 0.06f, a + s * 0.25f, b - s * 0.25f, s * 0.026f), Flat(Hex(0x2A1E2E)));
  for (int i = 0; i < 4; ++i) {
    const float t = 0.09f + 0.04f * static_cast<float>(i);
    p.Layer(Circle(a + s * t, b - s * t, s * 0.012f), Flat(kRed));
  }
  return p;
}

// The studio mark: a falling drop over rippling rings.
Picture StudioLogo(int size) {
  const float s = static_cast<float>(size), c = s / 2;
  Picture p(size, size);
  for (int i = 0; i < 3; ++i) {
    const float r = s * (0.20f + 0.09f * static_cast<float>(i));
    p.Layer(Band(Circle(c, s * 0.70f, r), 0, 3), Flat(Hex(0x6FC3E8)), 0.9f - 0.25f * static_cast<float>(i));
  }
  const Sdf drop = Union(Circle(c, s * 0.50f, s * 0.16f),
                         Polygon({{c, s * 0.12f}, {c - s * 0.145f, s * 0.44f}, {c + s * 0.145f, s * 0.44f}}));
  p.Layer(drop, Vertical(Hex(0xBDEBFF), Hex(0x2C8FC8), s * 0.12f, s * 0.66f));
  p.Layer(Circle(c - s * 0.05f, s * 0.46f, s * 0.035f), Flat(kWhite), 0.8f);
  return p;
}

// The menu's panel: a dark, see-through plate with a gold rim.
Picture MenuPanel(int w, int h) {
  Picture p(w, h);
  const Sdf body = RoundRect(2, 2, p.w() - 2, p.h() - 2, 18);
  p.Layer(body, Vertical(Alpha(kNightDeep, 0.88f), Alpha(kInk, 0.92f), 0, p.h()));
  p.Layer(Band(body, 0, 2.5f), Flat(kGold));
  p.Layer(Band(body, 5, 6), Flat(Alpha(kGoldDark, 0.6f)));
  return p;
}

// The selection cursor: a gold arrowhead pointing right.
Picture Cursor(int size) {
  const float s = static_cast<float>(size);
  Picture p(size, size);
  p.Layer(Polygon({{s * 0.18f, s * 0.12f}, {s * 0.88f, s * 0.5f}, {s * 0.18f, s * 0.88f}, {s * 0.36f, s * 0.5f}}),
          Vertical(Hex(0xF6DE9C), kGoldDark, 0, s));
  return p;
}

// The selected look of a menu or language button: the window button's shape, lit gold.
Picture ButtonLit(int w, int h) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Picture p(w, h);
  const Sdf body = RoundRect(1.5f, 1.5f, fw - 1.5f, fh - 1.5f, fh * 0.3f);
  p.Layer(body, Vertical(Hex(0x8A6A32), Hex(0x4A3A1E), 0, fh));
  p.Layer(Band(body, 0, 3), Flat(Hex(0xF6DE9C)));
  p.Layer(Clip(Grow(body, -5), RoundRect(0, 0, fw, fh * 0.42f, 1)), Flat(Colour{1, 1, 1, 0.12f}));
  return p;
}

// A save-slot row and its selection frame.
Picture SlotRow(int w, int h) {
  Picture p(w, h);
  const Sdf body = RoundRect(1.5f, 1.5f, p.w() - 1.5f, p.h() - 1.5f, 10);
  p.Layer(body, Vertical(Hex(0x2C3552), Hex(0x1B2136), 0, p.h()));
  p.Layer(Band(body, 0, 1.5f), Flat(Alpha(kGoldDark, 0.9f)));
  return p;
}

Picture SlotSelect(int w, int h) {
  Picture p(w, h);
  const Sdf body = RoundRect(1, 1, p.w() - 1, p.h() - 1, 11);
  p.Layer(body, Flat(Alpha(kGold, 0.16f)));
  p.Layer(Band(body, 0, 3.5f), Flat(kGold));
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: title-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  bool ok = true;
  ok &= Backdrop(1280, 720).Write(root, "Image/UI/Title/Backdrop");
  ok &= Emblem(220).Write(root, "Image/UI/Title/Emblem");
  ok &= StudioLogo(300).Write(root, "Image/UI/Title/StudioLogo");
  ok &= MenuPanel(380, 440).Write(root, "Image/UI/Title/MenuPanel");
  ok &= ButtonLit(200, 56).Write(root, "Image/UI/Title/ButtonLit");
  ok &= Cursor(40).Write(root, "Image/UI/Title/Cursor");
  ok &= SlotRow(680, 52).Write(root, "Image/UI/Title/SlotRow");
  ok &= SlotSelect(680, 52).Write(root, "Image/UI/Title/SlotSelect");
  if (!ok) {
    std::fprintf(stderr, "title-art: could not write every image\n");
    return 1;
  }
  return 0;
}
