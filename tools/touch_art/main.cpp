// Writes the touch controls' and the HUD prompts' sprites into the built content folder: button
// discs, the white button icons (tinted or not by their images), the stick's ring and knob, the
// menu buttons, the prompt plate and a value bar. Shapes come from distance fields, so edges are
// smooth at any size; no text is drawn into any of them.
#include <algorithm>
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

// Light from the top left: `lit` at the centre's upper left, `shade` at the far edge.
Paint Radial(Colour lit, Colour shade, float cx, float cy, float r) {
  return [=](float x, float y) {
    return Mix(lit, shade, std::clamp(std::hypot(x - (cx - r * 0.3f), y - (cy - r * 0.35f)) / (r * 1.5f), 0.0f, 1.0f));
  };
}

// A glyph in `fill` over a soft dark outline, so it reads on any background.
void Glyph(Picture& p, const Sdf& shape, Colour fill) {
  p.Layer(Grow(shape, 3.5f), Flat(Alpha(kInk, 0.55f)));
  p.Layer(shape, Flat(fill));
}

// A round button: a see-through body so the stage shows through, a gold rim and a faint inner
// line. `body` and `edge` are the body's lit and shaded colours.
Picture Disc(int size, Colour body, Colour edge, float rim) {
  const float s = static_cast<float>(size), c = s / 2;
  Picture p(size, size);
  const Sdf outer = Circle(c, c, c - 2);
  p.Layer(Grow(outer, 1.5f), Flat(Alpha(kInk, 0.35f)));
  p.Layer(outer, Radial(body, edge, c, c, c));
  p.Layer(Band(outer, 0, rim), Flat(kGold));
  p.Layer(Band(outer, rim + 4, rim + 5.5f), Flat(Alpha(kGoldDark, 0.6f)));
  return p;
}

// The menu buttons' pill.
Picture Pill(int w, int h) {
  Picture p(w, h);
  const Sdf body = RoundRect(2, 2, p.w() - 2, p.h() - 2, p.h() / 2 - 2);
  p.Layer(Grow(body, 1.5f), Flat(Alpha(kInk, 0.35f)));
  p.Layer(body, Vertical(Alpha(Hex(0x3A466A), 0.88f), Alpha(kNightDeep, 0.88f), 0, p.h()));
  p.Layer(Band(body, 0, 3), Flat(kGold));
  return p;
}

// Icons: 96 by 96 white glyphs (centre 48, 48) on a clear ground.
constexpr int kIcon = 96;

Picture Sword() {
  Picture p(kIcon, kIcon);
  const Sdf blade = Polygon({{70, 16}, {80, 16}, {80, 26}, {40, 66}, {30, 56}});
  const Sdf guard = Segment(24, 50, 46, 72, 5);
  const Sdf grip = Segment(30, 66, 18, 78, 5);
  const Sdf pommel = Circle(15, 81, 6);
  Glyph(p, Union(Union(blade, guard), Union(grip, pommel)), kWhite);
  p.Layer(Segment(74, 22, 40, 56, 1.2f), Flat(Alpha(Hex(0xBFC6D4), 0.9f)));  // the edge's shine
  return p;
}

Picture Chevrons(bool up, int count) {
  Picture p(kIcon, kIcon);
  Sdf shape = [](float, float) { return 1e9f; };
  for (int i = 0; i < count; ++i) {
    const float y = (count == 1 ? 48.0f : 36.0f + 26.0f * static_cast<float>(i)) + (up ? 8.0f : -8.0f);
    const float tip = up ? y - 18 : y + 18;
    shape = Union(shape, Union(Segment(22, y, 48, tip, 7), Segment(48, tip, 74, y, 7)));
  }
  Glyph(p, shape, kWhite);
  return p;
}

Picture DashIcon() {
  Picture p(kIcon, kIcon);
  const Sdf a = Union(Segment(40, 26, 62, 48, 7), Segment(62, 48, 40, 70, 7));
  const Sdf b = Union(Segment(58, 26, 80, 48, 7), Segment(80, 48, 58, 70, 7));
  const Sdf trails = Union(Segment(14, 38, 30, 38, 4), Union(Segment(8, 48, 30, 48, 4), Segment(14, 58, 30, 58, 4)));
  Glyph(p, Union(Union(a, b), trails), kWhite);
  return p;
}

Picture Shuriken() {
  Picture p(kIcon, kIcon);
  std::vector<std::pair<float, float>> star;
  for (int i = 0; i < 8; ++i) {
    const float ang = static_cast<float>(i) * 3.14159265f / 4 + 0.35f;
    const float r = i % 2 == 0 ? 40.0f : 13.0f;
    star.emplace_back(48 + r * std::cos(ang), 48 + r * std::sin(ang));
  }
  Glyph(p, Minus(Polygon(star), Circle(48, 48, 7)), kWhite);
  return p;
}

Picture DropIcon() {
  Picture p(kIcon, kIcon);
  const Sdf shaft = Segment(48, 14, 48, 52, 7);
  const Sdf head = Polygon({{26, 46}, {70, 46}, {48, 70}});
  const Sdf ground = Segment(22, 82, 74, 82, 5);
  Glyph(p, Union(Union(shaft, head), ground), kWhite);
  return p;
}

// An exclamation mark in a diamond: "something to use here".
Picture InteractIcon() {
  Picture p(kIcon, kIcon);
  const Sdf diamond = Polygon({{48, 6}, {90, 48}, {48, 90}, {6, 48}});
  Glyph(p, Minus(diamond, Polygon({{48, 16}, {80, 48}, {48, 80}, {16, 48}})), kWhite);
  Glyph(p, Union(Segment(48, 30, 48, 52, 6), Circle(48, 66, 6)), kWhite);
  return p;
}

Picture CrystalIcon() {
  Picture p(kIcon, kIcon);
  const Sdf gem = Polygon({{48, 12}, {74, 36}, {48, 86}, {22, 36}});
  Glyph(p, gem, kWhite);
  const Colour facet = Alpha(Hex(0xA9B4C8), 0.9f);
  p.Layer(Segment(22, 36, 74, 36, 1.5f), Flat(facet));
  p.Layer(Segment(36, 36, 48, 84, 1.5f), Flat(facet));
  p.Layer(Segment(60, 36, 48, 84, 1.5f), Flat(facet));
  return p;
}

// A crescent slash: the martial-art skill.
Picture SlashIcon() {
  Picture p(kIcon, kIcon);
  Glyph(p, Minus(Circle(44, 52, 34), Circle(56, 42, 32)), kWhite);
  p.Layer(Segment(70, 16, 80, 12, 3), Flat(kWhite));
  return p;
}

// A flame: the ninjutsu skill.
Picture FlameIcon() {
  Picture p(kIcon, kIcon);
  const Sdf body = Union(Circle(48, 60, 24), Polygon({{26, 56}, {48, 10}, {70, 56}}));
  const Sdf tongue = Union(Circle(62, 40, 9), Polygon({{54, 40}, {72, 18}, {70, 42}}));
  Glyph(p, Union(body, tongue), kWhite);
  p.Layer(Union(Circle(48, 66, 11), Polygon({{38, 64}, {48, 40}, {58, 64}})), Flat(Hex(0xE8C987)));
  return p;
}

Picture CheckIcon() {
  Picture p(kIcon, kIcon);
  Glyph(p, Union(Segment(20, 50, 40, 70, 8), Segment(40, 70, 76, 28, 8)), kWhite);
  return p;
}

Picture CrossIcon() {
  Picture p(kIcon, kIcon);
  Glyph(p, Union(Segment(26, 26, 70, 70, 8), Segment(26, 70, 70, 26, 8)), kWhite);
  return p;
}

// A solid arrow head in a disc; `dx`, `dy` the way it points.
Picture ArrowButton(int size, float dx, float dy) {
  Picture p = Disc(size, Alpha(kNight, 0.7f), Alpha(kNightDeep, 0.7f), 3);
  const float c = p.w() / 2, r = p.w() * 0.24f;
  const float px = -dy, py = dx;  // perpendicular
  Glyph(p,
        Polygon({{c + dx * r, c + dy * r},
                 {c - dx * r * 0.6f + px * r, c - dy * r * 0.6f + py * r},
                 {c - dx * r * 0.6f - px * r, c - dy * r * 0.6f - py * r}}),
        kWhite);
  return p;
}

// The stick's touch area: a clear ring with direction marks and a faint dead-zone circle.
Picture StickBack(int size) {
  const float s = static_cast<float>(size), c = s / 2;
  Picture p(size, size);
  const Sdf ring = Circle(c, c, s * 0.46f);
  p.Layer(ring, Radial(Alpha(kNight, 0.28f), Alpha(kNightDeep, 0.38f), c, c, s * 0.46f));
  p.Layer(Band(ring, 0, 4), Flat(Alpha(kGold, 0.9f)));
  p.Layer(Band(Circle(c, c, s * 0.23f), 0, 2), Flat(Alpha(kGold, 0.35f)));
  const float at = s * 0.39f, r = s * 0.035f;
  for (auto [dx, dy] : {std::pair{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}}) {
    const float x = c + dx * at, y = c + dy * at, px = -dy, py = dx;
    p.Layer(Polygon({{x + dx * r, y + dy * r},
                     {x - dx * r + px * r * 1.2f, y - dy * r + py * r * 1.2f},
                     {x - dx * r - px * r * 1.2f, y - dy * r - py * r * 1.2f}}),
            Flat(Alpha(kGold, 0.8f)));
  }
  return p;
}

Picture StickKnob(int size) {
  const float s = static_cast<float>(size), c = s / 2;
  Picture p(size, size);
  const Sdf body = Circle(c, c, c - 3);
  p.Layer(Grow(body, 2), Flat(Alpha(kInk, 0.45f)));
  p.Layer(body, Radial(Hex(0x5A6788), kNightDeep, c, c, c));
  p.Layer(Band(body, 0, 4), Flat(kGold));
  p.Layer(Band(Circle(c, c, c * 0.45f), 0, 2.5f), Flat(Alpha(kGold, 0.6f)));
  return p;
}

// The interaction prompt's plate: a dark rounded bar with a gold rim and a red mark at its left.
Picture TipPlate(int w, int h) {
  Picture p(w, h);
  const Sdf body = RoundRect(2, 2, p.w() - 2, p.h() - 2, p.h() / 2 - 2);
  p.Layer(body, Flat(Alpha(kNightDeep, 0.86f)));
  p.Layer(Band(body, 0, 2), Flat(Alpha(kGold, 0.9f)));
  const float c = p.h() / 2;
  p.Layer(Polygon({{c - 8, c}, {c, c - 8}, {c + 8, c}, {c, c + 8}}), Flat(kRed));
  return p;
}

Picture BarBack(int w, int h) {
  Picture p(w, h);
  const Sdf body = RoundRect(1, 1, p.w() - 1, p.h() - 1, p.h() / 2 - 1);
  p.Layer(body, Flat(Alpha(kNightDeep, 0.9f)));
  p.Layer(Band(body, 0, 2), Flat(kGoldDark));
  return p;
}

// White so the image colour tints it, with a lighter band along the top.
Picture BarFill(int w, int h) {
  Picture p(w, h);
  const Sdf body = RoundRect(0, 0, p.w(), p.h(), p.h() / 2);
  p.Layer(body, Flat(Hex(0xD0D0D0)));
  p.Layer(RoundRect(4, 2, p.w() - 4, p.h() * 0.45f, p.h() * 0.2f), Flat(Alpha(Hex(0xFFFFFF), 0.9f)));
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: touch-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  const std::string touch = "Image/UI/Touch/", hud = "Image/UI/Hud/";
  bool ok = true;
  ok &= Disc(160, Alpha(Hex(0x3A466A), 0.5f), Alpha(kNightDeep, 0.5f), 3.5f).Write(root, touch + "Disc");
  ok &= Disc(224, Alpha(Hex(0xD8463F), 0.62f), Alpha(kRedDark, 0.62f), 5).Write(root, touch + "DiscRed");
  ok &= Disc(160, Alpha(kNight, 0.55f), Alpha(Hex(0x0E111C), 0.6f), 6).Write(root, touch + "DiscSkill");
  ok &= Sword().Write(root, touch + "Icon_Attack");
  ok &= Chevrons(true, 2).Write(root, touch + "Icon_Jump");
  ok &= DashIcon().Write(root, touch + "Icon_Dash");
  ok &= Shuriken().Write(root, touch + "Icon_Suriken");
  ok &= DropIcon().Write(root, touch + "Icon_Down");
  ok &= InteractIcon().Write(root, touch + "Icon_Interactive");
  ok &= CrystalIcon().Write(root, touch + "Icon_Extract");
  ok &= SlashIcon().Write(root, touch + "Icon_Muji");
  ok &= FlameIcon().Write(root, touch + "Icon_Ninjustsu");
  ok &= CheckIcon().Write(root, touch + "Icon_Accept");
  ok &= CrossIcon().Write(root, touch + "Icon_Cancel");
  ok &= Pill(300, 100).Write(root, touch + "MenuBtn");
  ok &= ArrowButton(120, 0, -1).Write(root, touch + "Arrow_U");
  ok &= ArrowButton(120, 0, 1).Write(root, touch + "Arrow_D");
  ok &= ArrowButton(120, -1, 0).Write(root, touch + "Arrow_L");
  ok &= ArrowButton(120, 1, 0).Write(root, touch + "Arrow_R");
  ok &= StickBack(440).Write(root, touch + "StickBack");
  ok &= StickKnob(150).Write(root, touch + "StickKnob");
  ok &= TipPlate(360, 60).Write(root, hud + "TipPlate");
  ok &= BarBack(420, 30).Write(root, hud + "BarBack");
  ok &= BarFill(412, 22).Write(root, hud + "BarFill");
  if (!ok) {
    std::fprintf(stderr, "touch-art: could not write every image\n");
    return 1;
  }
  return 0;
}
