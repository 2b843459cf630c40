// Writes the battle HUD's sprites into the built content folder: the skill-slot frames, the
// cooldown disc, the rank frames and the tips panel's rank headers and attribute marks, the
// panel plates, the story paper and one icon for every treasure, treasure skill, hit action and
// talent the tables name (listed here by hand; the content check finds a table icon left out). Icons
// are drawn from their id, so each kind has its own shape and each id its own colour.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/sdf_paint.hpp"

namespace {

using namespace tools::sdf;

const Colour kOutline = Hex(0x10131c);

Sdf Ring(float cx, float cy, float outer, float inner) {
  return [=](float x, float y) {
    const float d = std::hypot(x - cx, y - cy);
    return std::max(d - outer, inner - d);
  };
}

// A star of `points` tips around (cx, cy).
Sdf Star(float cx, float cy, float outer, float inner, int points) {
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i < points * 2; ++i) {
    const float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(points) - 1.5707963f;
    const float r = i % 2 ? inner : outer;
    pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return Polygon(pts);
}

// A colour from the id, bright enough to read on the dark slot.
Colour IdColour(int id) {
  const float h = std::fmod(static_cast<float>(id % 97) * 0.618034f, 1.0f) * 6;
  const float x = 1 - std::fabs(std::fmod(h, 2.0f) - 1);
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  return Mix({r, g, b}, {1, 1, 1}, 0.25f);
}

// The glyph of an icon by the kind its id's thousands name: blade, throwing star, flame,
// arrow, gem and so on.
Sdf Glyph(int kind) {
  switch (kind % 7) {
    case 1: return Union(Segment(20, 44, 46, 18, 5), Segment(16, 34, 30, 48, 3));                    // blade
    case 2: return Star(32, 32, 22, 8, 4);                                                           // throwing star
    case 3: return Union(Circle(32, 38, 13), Polygon({{20, 34}, {32, 8}, {44, 34}}));                // flame
    case 4: return Polygon({{12, 26}, {36, 26}, {36, 16}, {54, 32}, {36, 48}, {36, 38}, {12, 38}});  // dash
    case 5: return Polygon({{32, 8}, {54, 28}, {32, 56}, {10, 28}});                                 // gem
    case 6: return Ring(32, 32, 20, 11);                                                             // charm
    default: return Star(32, 32, 22, 11, 5);
  }
}

Picture Icon(int id, int kind) {
  Picture p(64, 64);
  const Colour c = IdColour(id);
  p.Layer(RoundRect(2, 2, 62, 62, 10), Flat(kOutline));
  p.Layer(RoundRect(4, 4, 60, 60, 8), Vertical(Mix(c, kOutline, 0.55f), Mix(c, kOutline, 0.8f), 4, 60));
  const Sdf glyph = Glyph(kind);
  p.Layer(Grow(glyph, 2.5f), Flat(kOutline));
  p.Layer(glyph, Vertical(Mix(c, {1, 1, 1}, 0.4f), c, 8, 56));
  // A small mark per id so neighbours differ at a glance.
  const float mx = 12 + static_cast<float>(id % 5) * 10;
  p.Layer(Circle(mx, 54, 3), Flat({1, 1, 1}), 0.7f);
  return p;
}

bool Write(const std::filesystem::path& root, const std::string& name, const Picture& p) {
  return p.Write(root, name, "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hud-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  bool ok = true;

  // Icons the treasure, treasure-skill and hit-action tables name.
  std::vector<int> items = {1001, 1002, 1003, 1004, 1005, 2001, 2002, 2003, 2004, 2005, 2006,
                            3001, 3002, 3003, 3004, 3005, 4001, 4002, 4003, 4004, 5101, 5102,
                            5103, 5104, 5105, 5106, 5107, 5108, 6001, 6002, 6003};
  for (int id : items) ok &= Write(root, "Image/Icon/Items/Item_" + std::to_string(id), Icon(id, id / 1000));
  for (int id : {1001, 1002, 1003, 1004, 1005, 3001, 3002, 3003, 3004, 3005})
    ok &= Write(root, "Image/Icon/Items/Skill_" + std::to_string(id), Icon(id + 7, id / 1000 + 3));
  ok &= Write(root, "Image/Icon/Items/Shuriken_0", Icon(0, 2));
  for (int id = 2001; id <= 2006; ++id) ok &= Write(root, "Image/Icon/Skills/Skill_" + std::to_string(id), Icon(id, 2));
  for (int id = 5001; id <= 5041; ++id)
    ok &= Write(root, "Image/Icon/Skills/Skill_" + std::to_string(id), Icon(id, 3 + id % 4));

  // Talent icons of both trees (the talent table names them by id).
  for (int tree = 1; tree <= 2; ++tree)
    for (int id = tree * 100 + 1; id <= tree * 100 + 14; ++id)
      ok &= Write(root, "Image/Icon/Talent/Talent_" + std::to_string(id), Icon(id * 7, id % 7));

  // Rank frames, grey to red, drawn over a slot's icon. A treasure lying in the stage wears its
  // frame as a sprite standing on the floor, hence the pivot at the bottom (images ignore it).
  const unsigned rankColours[] = {0x9aa3b5, 0x5fd06a, 0x4aa3ff, 0xb36bff, 0xffb43a, 0xff4a4a};
  for (int lv = 0; lv < 6; ++lv) {
    Picture p(96, 96);
    p.Layer(Ring(48, 48, 47, 40), Flat(kOutline));
    p.Layer(Ring(48, 48, 45, 42), Flat(Hex(rankColours[lv])));
    ok &= p.Write(root, "Image/Icon/Rank/Rank" + std::to_string(lv), R"({"pixelsPerUnit": 100, "pivot": [0.5, 0]})");
  }
  // The tips panel's header glow in the rank's colour, fading downward.
  for (int lv = 0; lv < 6; ++lv) {
    Picture p(600, 150);
    const Colour c = Hex(rankColours[lv]);
    p.Layer(RoundRect(0, 0, 600, 150, 10), Vertical(Alpha(c, 0.55f), Alpha(c, 0), 0, 150));
    p.Layer(RoundRect(0, 0, 600, 5, 2), Flat(c));
    ok &= Write(root, "Image/Icon/Rank/Qua_" + std::to_string(lv), p);
  }
  // Attribute line marks: 0 inherent (gold diamond), 1 favoured (green chevron), 2 plain or a
  // gain (blue dot), 3 cursed or a loss (red bar).
  {
    Picture p(28, 28);
    p.Layer(Polygon({{14, 2}, {26, 14}, {14, 26}, {2, 14}}), Flat(kOutline));
    p.Layer(Polygon({{14, 5}, {23, 14}, {14, 23}, {5, 14}}), Flat(Hex(0xffc94a)));
    ok &= Write(root, "Image/Icon/Tips/Icon_0", p);
  }
  {
    Picture p(28, 28);
    p.Layer(Circle(14, 14, 13), Flat(kOutline));
    p.Layer(Polygon({{14, 5}, {23, 17}, {18, 17}, {14, 11}, {10, 17}, {5, 17}}), Flat(Hex(0x5fe06a)));
    p.Layer(RoundRect(10, 18, 18, 22, 1), Flat(Hex(0x5fe06a)));
    ok &= Write(root, "Image/Icon/Tips/Icon_1", p);
  }
  {
    Picture p(28, 28);
    p.Layer(Circle(14, 14, 11), Flat(kOutline));
    p.Layer(Circle(14, 14, 7), Flat(Hex(0x6fb8ff)));
    ok &= Write(root, "Image/Icon/Tips/Icon_2", p);
  }
  {
    Picture p(28, 28);
    p.Layer(Circle(14, 14, 13), Flat(kOutline));
    p.Layer(RoundRect(6, 11, 22, 17, 2), Flat(Hex(0xff4a4a)));
    ok &= Write(root, "Image/Icon/Tips/Icon_3", p);
  }
  // The story paper lying in the stage: a rolled sheet with a few lines of writing.
  {
    Picture p(64, 64);
    const Colour paper = Hex(0xeadcb8);
    p.Layer(RoundRect(10, 8, 54, 56, 4), Flat(kOutline));
    p.Layer(RoundRect(13, 11, 51, 53, 3), Vertical(paper, Hex(0xc9b78e), 11, 53));
    p.Layer(RoundRect(8, 6, 56, 14, 4), Flat(Hex(0x9c7a4a)));
    p.Layer(RoundRect(8, 50, 56, 58, 4), Flat(Hex(0x9c7a4a)));
    for (int row = 0; row < 4; ++row) {
      const float y = 21 + static_cast<float>(row) * 7;
      p.Layer(RoundRect(18, y, row == 3 ? 36 : 46, y + 2, 1), Flat(Hex(0x5a4a36)), 0.8f);
    }
    ok &= Write(root, "Image/Icon/Items/material_045", p);
  }

  // The slot behind an icon, the cooldown disc laid over it (filled radially) and its rim.
  {
    Picture p(96, 96);
    p.Layer(Circle(48, 48, 46), Flat(kOutline), 0.85f);
    p.Layer(Circle(48, 48, 42), Vertical(Hex(0x2a3044), Hex(0x161a26), 6, 90));
    ok &= Write(root, "Image/UI/Hud/Slot", p);
  }
  {
    Picture p(96, 96);
    p.Layer(Circle(48, 48, 42), Flat({1, 1, 1}));
    ok &= Write(root, "Image/UI/Hud/Disc", p);
  }
  {
    Picture p(96, 96);
    p.Layer(Ring(48, 48, 47, 43), Flat({1, 1, 1}));
    ok &= Write(root, "Image/UI/Hud/RingFill", p);
  }
  // Panel plates: the player panel, the extra-skill list, a counter's back.
  {
    Picture p(64, 64);
    p.Layer(RoundRect(0, 0, 64, 64, 14), Flat(kOutline), 0.7f);
    p.Layer(RoundRect(3, 3, 61, 61, 11), Vertical(Hex(0x262b3d, 0.85f), Hex(0x141824, 0.85f), 3, 61));
    ok &= Write(root, "Image/UI/Hud/Plate", p);
  }
  // The demon-blood gauge (a drop) and the priest's bottle.
  {
    Picture p(64, 64);
    p.Layer(Union(Circle(32, 40, 18), Polygon({{16, 36}, {32, 4}, {48, 36}})), Flat({1, 1, 1}));
    ok &= Write(root, "Image/UI/Hud/Drop", p);
  }
  {
    Picture p(48, 64);
    p.Layer(Union(RoundRect(6, 22, 42, 62, 10), RoundRect(16, 4, 32, 26, 3)), Flat({1, 1, 1}));
    ok &= Write(root, "Image/UI/Hud/Bottle", p);
  }
  // The pause button.
  {
    Picture p(72, 72);
    p.Layer(Circle(36, 36, 34), Flat(kOutline), 0.8f);
    p.Layer(Circle(36, 36, 31), Vertical(Hex(0x3a4260), Hex(0x20263a), 6, 66));
    p.Layer(RoundRect(24, 20, 32, 52, 2), Flat(Hex(0xf4efe4)));
    p.Layer(RoundRect(40, 20, 48, 52, 2), Flat(Hex(0xf4efe4)));
    ok &= Write(root, "Image/UI/Hud/Pause", p);
  }
  // State icons: revival markers and the dash slash.
  {
    Picture p(48, 48);
    p.Layer(Circle(24, 24, 22), Flat(kOutline));
    p.Layer(Polygon({{24, 40}, {8, 22}, {14, 10}, {24, 16}, {34, 10}, {40, 22}}), Flat(Hex(0xff5a6a)));
    ok &= Write(root, "Image/UI/Hud/Revive", p);
  }
  {
    Picture p(48, 48);
    p.Layer(Circle(24, 24, 22), Flat(kOutline));
    p.Layer(Segment(10, 36, 38, 10, 4), Flat(Hex(0x9fe6ff)));
    p.Layer(Segment(8, 26, 24, 12, 2), Flat(Hex(0xd8f6ff)), 0.7f);
    ok &= Write(root, "Image/UI/Hud/DashIISen", p);
  }
  {
    Picture p(48, 48);
    p.Layer(Circle(24, 24, 22), Flat(kOutline));
    p.Layer(Star(24, 24, 17, 8, 6), Flat(Hex(0xffd45a)));
    ok &= Write(root, "Image/UI/Hud/Buff", p);
  }
  // The tutorial's hint pictures: keys and pad buttons.
  {
    Picture p(96, 96);
    p.Layer(RoundRect(4, 4, 92, 92, 14), Flat(kOutline));
    p.Layer(RoundRect(8, 8, 88, 84, 11), Vertical(Hex(0xe9e4d8), Hex(0xb8b2a4), 8, 84));
    ok &= Write(root, "Image/UI/Hud/Key", p);
  }
  {
    Picture p(96, 96);
    p.Layer(Circle(48, 48, 44), Flat(kOutline));
    p.Layer(Circle(48, 48, 39), Vertical(Hex(0x5aa0ff), Hex(0x2a55b0), 10, 86));
    ok &= Write(root, "Image/UI/Hud/PadButton", p);
  }
  return ok ? 0 : 1;
}
