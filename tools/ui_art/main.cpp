// Writes the UI demo's sprites into the built content folder: buttons, item cells, bars, a ring
// and item icons, and the widgets' sprites (toggles, switches, accordion sections, the title's
// notes panel), drawn from distance fields so their edges are smooth at any size. No text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/common/sdf_paint.hpp"

namespace {

using namespace tools::sdf;

// The ring between radii `inner` and `outer` around (cx, cy).
Sdf Ring(float cx, float cy, float outer, float inner) {
  // The lambda copies its captures, so the shape stays valid after this call returns. Note the
  // order, outer radius before inner: swapped, no point could be inside both limits and nothing
  // would be drawn.
  return [=](float x, float y) {
    const float d = std::hypot(x - cx, y - cy);
    // Negative means inside, so taking the larger term intersects the two limits. For Ring(20, 22,
    // 13, 5), a point 9 from the centre gives max(-4, -4) = -4, inside, while the centre itself
    // gives max(-13, 5) = 5, in the hole.
    return std::max(d - outer, inner - d);
  };
}

// A shape with a darker rim of `rimWidth` pixels: the rim colour under, the body inset over it.
void LayerRimmed(Picture& p, const Sdf& shape, Colour rim, const Paint& body, float rimWidth) {
  // The rim is a full fill rather than a band, and shows only where the inset body leaves it
  // uncovered, so a see-through body paint would let the rim colour through.
  p.Layer(shape, Flat(rim));
  p.Layer(Grow(shape, -rimWidth), body);
}

// Sprite pivots sit at the centre (the sprite default), one pixel per canvas unit.
bool Write(const std::filesystem::path& root, const std::string& name, const Picture& p) {
  return p.Write(root, "Image/UiDemo/" + name, "");
}

Picture Button(Colour top, Colour bottom, Colour rim, bool pressed) {
  // The shadow stays at y 3 to 55 while the face moves from 1 to 53 down to 3 to 55 when pressed.
  // The pressed face therefore covers the shadow exactly and looks pushed flat; changing the shift
  // or either rectangle alone breaks that match.
  Picture p(160, 56);
  const float shift = pressed ? 2.0f : 0.0f;
  p.Layer(RoundRect(1, 3, 159, 55, 14), Flat(Hex(0x0b0f1a)), 0.6f);  // drop shadow
  // The gradient's ends take the same shift as the face, so its shading moves with it.
  LayerRimmed(p, RoundRect(1, 1 + shift, 159, 53 + shift, 14), rim, Vertical(top, bottom, 3 + shift, 51 + shift), 2.5f);
  if (!pressed) p.Layer(RoundRect(10, 6, 150, 22, 8), Flat(Hex(0xffffff)), 0.18f);  // gloss
  return p;
}

Picture Cell(Colour rim, Colour top, Colour bottom) {
  Picture p(88, 88);
  LayerRimmed(p, RoundRect(2, 2, 86, 86, 12), rim, Vertical(top, bottom, 4, 84), 3);
  p.Layer(Minus(RoundRect(7, 7, 81, 81, 9), RoundRect(9, 9, 79, 79, 8)), Flat(Hex(0xffffff)), 0.08f);
  return p;
}

Picture Bar(int w, int h, bool fill) {
  Picture p(w, h);
  // Half the shorter side makes the ends semicircles whichever way the bar runs: 14 for both 400
  // by 28 and 28 by 160.
  const float r = static_cast<float>(std::min(w, h)) / 2;
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  if (fill) {
    // White, to be tinted by the image colour, with a lighter band along the top (or the left).
    p.Layer(RoundRect(0, 0, W, H, r), Flat({0.82f, 0.82f, 0.82f}));
    // The lighter band follows the bar's long side and covers a little under half its thickness:
    // for 400 by 28 it runs from y 2 to 12.6. A square counts as horizontal.
    if (w >= h)
      p.Layer(RoundRect(3, 2, W - 3, H * 0.45f, r * 0.5f), Flat({1, 1, 1}));
    else
      p.Layer(RoundRect(2, 3, W * 0.45f, H - 3, r * 0.5f), Flat({1, 1, 1}));
  } else {
    LayerRimmed(p, RoundRect(0, 0, W, H, r), Hex(0x5a6478), Flat(Hex(0x151a26)), 2);
  }
  return p;
}

// `name` becomes the end of the sprite's file name, so two entries sharing one would go to the
// same path. `draw` paints on the blank 64 by 64 picture that main hands it, later layers covering
// earlier ones.
struct Icon {
  const char* name;
  std::function<void(Picture&)> draw;
};

const Colour kSteel = Hex(0xc9d3e0), kSteelDark = Hex(0x6f7b8c), kGold = Hex(0xe8b53c), kGoldDark = Hex(0x9c6a14);
const Colour kOutline = Hex(0x141824);

void Potion(Picture& p, Colour liquid, Colour liquidDark) {
  // Both outlines go down before either glass fill, so the fills merge and no dark line crosses
  // the bottle where the neck meets the bulb.
  p.Layer(Circle(32, 40, 16), Flat(kOutline));
  p.Layer(RoundRect(24, 10, 40, 30, 3), Flat(kOutline));
  p.Layer(Circle(32, 40, 14), Flat(Hex(0xd8e4ee)));
  p.Layer(RoundRect(26, 12, 38, 30, 2), Flat(Hex(0xd8e4ee)));
  // The liquid is a circle cut by a flat surface at y = 36. At (32, 46) the value is max(-6.5,
  // -10) = -6.5, inside; at (32, 32) it is max(-4.5, 4) = 4, so that part of the glass stays
  // empty. The 12.5 radius leaves 1.5 pixels of glass around it.
  p.Layer([](float x, float y) { return std::max(std::hypot(x - 32, y - 40) - 12.5f, 36 - y); },
          Vertical(liquid, liquidDark, 30, 54));
  p.Layer(RoundRect(25, 6, 39, 13, 2), Flat(Hex(0x9a6a3c)));  // cork
  p.Layer(Circle(26, 35, 3), Flat({1, 1, 1}), 0.7f);          // shine
}

std::vector<Icon> Icons() {
  return {
      {"Sword",
       [](Picture& p) {
         // Blade, grip and pommel all lie on the diagonal x + y = 64, and the guard crosses it at
         // a right angle with its middle at (21, 43). Keep that sum when moving a part, or the
         // sword bends.
         p.Layer(Segment(18, 46, 50, 14, 6.5f), Flat(kOutline));
         p.Layer(Segment(18, 46, 50, 14, 4.5f), Vertical(Hex(0xffffff), kSteel, 10, 50));
         p.Layer(Segment(18, 46, 34, 30, 1), Flat(kSteelDark), 0.6f);
         p.Layer(Segment(14, 36, 28, 50, 4.5f), Flat(kOutline));
         p.Layer(Segment(14, 36, 28, 50, 3), Flat(kGold));
         p.Layer(Segment(10, 54, 18, 46, 4.5f), Flat(Hex(0x6b3f22)));
         p.Layer(Circle(9, 55, 4.5f), Flat(kGoldDark));
       }},
      {"Shuriken",
       [](Picture& p) {
         // A four-pointed star: the astroid |x|^(2/3) + |y|^(2/3) <= r^(2/3), turned 45 degrees.
         auto star = [](float grow) {
           return [grow](float x, float y) {
             // Multiplying by 0.7071, one over the square root of two, keeps lengths unchanged by
             // the turn and puts the star's points on the picture's diagonals.
             const float u = (x - 32 + y - 32) * 0.7071f, v = (x - 32 - (y - 32)) * 0.7071f;
             const float r = 27 + grow;
             const float k = std::pow(std::fabs(u), 2.0f / 3) + std::pow(std::fabs(v), 2.0f / 3);
             // The power of 1.5 turns k back into pixels: at u = 27, v = 0, k is 9 and 9^1.5 - 27
             // = 0, the tip. This is not a true distance: it rises by 1 per pixel along a point
             // but by 2 across a notch, so 0.6 brings both nearer to one. For the same reason
             // star(2) adds 2 pixels at the tips but only 1 in the notches.
             return (std::pow(k, 1.5f) - r) * 0.6f;
           };
         };
         p.Layer(star(2), Flat(kOutline));
         p.Layer(star(0), Vertical(Hex(0xe6edf5), kSteelDark, 6, 58));
         p.Layer(Circle(32, 32, 6), Flat(kOutline));
         p.Layer(Circle(32, 32, 3.5f), Flat(Hex(0x2a3144)));
       }},
      {"Potion", [](Picture& p) { Potion(p, Hex(0xff5a5a), Hex(0xa01c2c)); }},
      {"Mana", [](Picture& p) { Potion(p, Hex(0x5ab4ff), Hex(0x1c3ca0)); }},
      {"Gem",
       [](Picture& p) {
         p.Layer(Polygon({{32, 6}, {56, 28}, {32, 58}, {8, 28}}), Flat(kOutline));
         p.Layer(Polygon({{32, 10}, {52, 28}, {32, 53}, {12, 28}}), Flat(Hex(0x2fbf8f)));
         // This facet reuses the body's top and side corners, and the next one shares its apex and
         // its lower edge at y = 28. Move those corners together or the facets separate.
         p.Layer(Polygon({{32, 10}, {52, 28}, {12, 28}}), Flat(Hex(0x7cf0c8)));
         p.Layer(Polygon({{32, 10}, {40, 28}, {24, 28}}), Flat(Hex(0xd6fff0)), 0.8f);
       }},
      {"Scroll",
       [](Picture& p) {
         p.Layer(RoundRect(10, 12, 54, 52, 4), Flat(kOutline));
         p.Layer(RoundRect(12, 14, 52, 50, 3), Vertical(Hex(0xf4e3b8), Hex(0xd9bf83), 14, 50));
         for (float y : {24.0f, 31.0f, 38.0f}) p.Layer(Segment(18, y, 46, y, 1), Flat(Hex(0x9c7c46)), 0.7f);
         // The rollers come last because they hide the sheet's cut ends, which lie at y 12 and 52,
         // on the rollers' centre lines.
         for (float y : {12.0f, 52.0f}) {
           p.Layer(RoundRect(6, y - 5, 58, y + 5, 5), Flat(kOutline));
           p.Layer(RoundRect(8, y - 3, 56, y + 3, 3), Flat(Hex(0xa8553a)));
         }
       }},
      {"Shield",
       [](Picture& p) {
         auto shape = [](float grow) {
           return [grow](float x, float y) {
             // A flat top and sides that curve in to a point at the bottom.
             const float top = 8 - grow, bottom = 58 + grow, half = 22 + grow;
             // The clamp keeps t in range above the top edge and below the point, where the last
             // two terms of the result decide that a pixel is outside.
             const float t = std::clamp((y - top) / (bottom - top), 0.0f, 1.0f);
             // The half width shrinks slowly, then fast: 22 at the top, about 20.6 halfway down (t
             // = 0.5) and 0 at the bottom.
             const float width = half * std::sqrt(std::max(0.0f, 1 - t * t * t));
             return std::max({std::fabs(x - 32) - width, top - y, y - bottom});
           };
         };
         // Largest first: the 2 pixel outline, the gold, then a field pulled in by 4, which leaves
         // the gold as a border.
         p.Layer(shape(2), Flat(kOutline));
         p.Layer(shape(0), Flat(kGold));
         p.Layer(shape(-4), Vertical(Hex(0x4f7df0), Hex(0x22358c), 10, 56));
         p.Layer(Segment(32, 16, 32, 48, 2.5f), Flat(kGold));
         p.Layer(Segment(20, 27, 44, 27, 2.5f), Flat(kGold));
       }},
      {"Bomb",
       [](Picture& p) {
         p.Layer(Circle(30, 38, 19), Flat(kOutline));
         p.Layer(Circle(30, 38, 17), Vertical(Hex(0x4a5068), Hex(0x1a1d28), 21, 55));
         p.Layer(Circle(23, 31, 5), Flat({1, 1, 1}), 0.35f);
         p.Layer(RoundRect(33, 14, 43, 22, 2), Flat(Hex(0x6c7184)));
         // The fuse stops at (48, 8), under the bright dot of the spark, whose strokes cross at
         // (50, 8).
         p.Layer(Segment(40, 16, 48, 8, 1.5f), Flat(Hex(0xb08a5a)));
         p.Layer(Segment(44, 3, 56, 13, 1.5f), Flat(Hex(0xffc23a)));  // the spark
         p.Layer(Segment(56, 3, 44, 13, 1.5f), Flat(Hex(0xffc23a)));
         p.Layer(Circle(50, 8, 3.5f), Flat(Hex(0xfff2b0)));
       }},
      {"Key",
       [](Picture& p) {
         // The outline ring is 2 pixels wider than the gold on both sides, 5 to 13 against 7 to
         // 11, so the hole is outlined too.
         p.Layer(Ring(20, 22, 13, 5), Flat(kOutline));
         p.Layer(Ring(20, 22, 11, 7), Flat(kGold));
         p.Layer(Segment(29, 31, 54, 56, 4.5f), Flat(kOutline));
         p.Layer(Segment(29, 31, 54, 56, 2.8f), Flat(kGold));
         // Each tooth starts on the shaft's centre line, where y = x + 2, and leaves it at a right
         // angle.
         p.Layer(Segment(45, 47, 51, 41, 3.5f), Flat(kOutline));
         p.Layer(Segment(45, 47, 51, 41, 2), Flat(kGold));
         p.Layer(Segment(51, 53, 56, 48, 3.5f), Flat(kOutline));
         p.Layer(Segment(51, 53, 56, 48, 2), Flat(kGold));
       }},
      {"Coin",
       [](Picture& p) {
         p.Layer(Circle(32, 32, 24), Flat(kOutline));
         p.Layer(Circle(32, 32, 22), Flat(kGoldDark));
         p.Layer(Circle(32, 32, 18), Vertical(Hex(0xffe27a), kGold, 14, 50));
         p.Layer(RoundRect(27, 22, 37, 42, 2), Flat(kGoldDark), 0.7f);
         p.Layer(Circle(25, 24, 4), Flat({1, 1, 1}), 0.5f);
       }},
  };
}

}  // namespace

// The on/off widgets and the accordion: toggle boxes and their tick, switch tracks and knob,
// section bars open and closed with their arrows, and the notes panel with its rows.
bool WriteWidgets(const std::filesystem::path& root) {
  // Widgets go to a folder of their own, so they bypass Write and its UiDemo prefix.
  auto put = [&root](const std::string& name, const Picture& p) {
    return p.Write(root, "Image/UI/Widgets/" + name, "");
  };
  const Colour rim = Hex(0xc9a45c), dark = Hex(0x141824), slate = Hex(0x2b3246), lit = Hex(0x4b5a80);
  bool ok = true;
  {
    // The three share one canvas size, so the tick fits either box when laid over it without an
    // offset.
    Picture off(40, 40), on(40, 40), mark(40, 40);
    LayerRimmed(off, RoundRect(2, 2, 38, 38, 7), rim, Flat(dark), 2.5f);
    LayerRimmed(on, RoundRect(2, 2, 38, 38, 7), Hex(0xffd666), Vertical(lit, slate, 4, 36), 2.5f);
    mark.Layer(Union(Segment(10, 21, 17, 29, 3.2f), Segment(17, 29, 31, 11, 3.2f)), Flat(Hex(0xffe9a8)));
    ok &= put("Toggle_Off", off);
    ok &= put("Toggle_On", on);
    ok &= put("Toggle_Mark", mark);
  }
  {
    // The knob's canvas is 4 pixels smaller than the track's height, leaving 2 above and below
    // when it is centred.
    Picture off(96, 40), on(96, 40), knob(36, 36);
    LayerRimmed(off, RoundRect(1, 1, 95, 39, 19), Hex(0x5a6478), Flat(dark), 2);
    LayerRimmed(on, RoundRect(1, 1, 95, 39, 19), rim, Vertical(Hex(0x3f8f5a), Hex(0x2a6640), 3, 37), 2);
    LayerRimmed(knob, Circle(18, 18, 16.5f), Hex(0x8b93a3), Vertical(Hex(0xf4efe4), Hex(0xb8bccb), 2, 34), 1.5f);
    ok &= put("Switch_Off", off);
    ok &= put("Switch_On", on);
    ok &= put("Switch_Knob", knob);
  }
  {
    Picture bar(480, 48), open(480, 48), right(24, 24), down(24, 24);
    LayerRimmed(bar, RoundRect(1, 1, 479, 47, 10), Hex(0x5a6478), Vertical(slate, Hex(0x1b2030), 2, 46), 2);
    LayerRimmed(open, RoundRect(1, 1, 479, 47, 10), rim, Vertical(lit, slate, 2, 46), 2);
    right.Layer(Polygon({{7, 4}, {19, 12}, {7, 20}}), Flat(Hex(0xe8c987)));
    // The right arrow with x and y swapped, so both have the same size and weight.
    down.Layer(Polygon({{4, 7}, {20, 7}, {12, 19}}), Flat(Hex(0xe8c987)));
    ok &= put("Flex_Bar", bar);
    ok &= put("Flex_BarOpen", open);
    ok &= put("Flex_ArrowRight", right);
    ok &= put("Flex_ArrowDown", down);
  }
  {
    Picture panel(520, 560), row(460, 40);
    LayerRimmed(panel, RoundRect(2, 2, 518, 558, 14), rim, Vertical(Hex(0x1c2133), Hex(0x10131e), 4, 556), 3);
    panel.Layer(Minus(RoundRect(9, 9, 511, 551, 10), RoundRect(11, 11, 509, 549, 9)), Flat(Hex(0xffffff)), 0.06f);
    row.Layer(RoundRect(0, 0, 460, 40, 6), Flat(Hex(0xffffff)), 0.05f);
    ok &= put("Notes_Panel", panel);
    ok &= put("Notes_Row", row);
  }
  return ok;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  // `&=` does not short-circuit, so a failed write still lets the remaining sprites be tried, and
  // the failure shows in the exit code.
  bool ok = true;
  ok &= Write(root, "Button_Normal", Button(Hex(0x3fa7d6), Hex(0x22618f), Hex(0x9fdcff), false));
  // The gradient is reversed here, darker at the top, which makes the face look sunken.
  ok &= Write(root, "Button_Pressed", Button(Hex(0x1f5a80), Hex(0x2f86b4), Hex(0xffd666), true));
  ok &= Write(root, "Button_Disabled", Button(Hex(0x6b7280), Hex(0x4b5060), Hex(0x8b93a3), false));
  ok &= Write(root, "Cell_Normal", Cell(Hex(0x59637a), Hex(0x2b3246), Hex(0x1b2030)));
  ok &= Write(root, "Cell_Pressed", Cell(Hex(0xffd666), Hex(0x3c4560), Hex(0x2b3246)));
  {
    Picture select(88, 88);
    // Only a 4 pixel frame is painted and the middle stays clear, so a cell of the same size shows
    // through it.
    select.Layer(Minus(RoundRect(0, 0, 88, 88, 14), RoundRect(4, 4, 84, 84, 11)), Flat(Hex(0x7cf0c8)));
    ok &= Write(root, "Cell_Select", select);
  }
  ok &= Write(root, "Bar_Back", Bar(400, 28, false));
  ok &= Write(root, "Bar_Fill", Bar(400, 28, true));
  ok &= Write(root, "BarV_Back", Bar(28, 160, false));
  ok &= Write(root, "BarV_Fill", Bar(28, 160, true));
  {
    Picture back(128, 128), fill(128, 128);
    // The 2 pixel rim leaves the dark channel from 42 to 60, and the fill covers 43 to 59, keeping
    // a 1 pixel gap on each side.
    LayerRimmed(back, Ring(64, 64, 62, 40), Hex(0x5a6478), Flat(Hex(0x151a26)), 2);
    fill.Layer(Ring(64, 64, 59, 43), Flat({1, 1, 1}));
    ok &= Write(root, "Ring_Back", back);
    ok &= Write(root, "Ring_Fill", fill);
  }
  // The loop keeps the returned vector alive until it ends, so the reference to each icon stays
  // valid.
  for (const Icon& icon : Icons()) {
    Picture p(64, 64);
    icon.draw(p);
    ok &= Write(root, "Icon_" + std::string(icon.name), p);
  }
  ok &= WriteWidgets(root);
  if (!ok) {
    std::fprintf(stderr, "ui-art: could not write every image\n");
    return 1;
  }
  return 0;
}
