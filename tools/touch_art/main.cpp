// Writes the touch controls' and the HUD prompts' sprites into the built content folder: button
// discs, the white button icons (tinted or not by their images), the stick's ring and knob, the
// menu buttons, the prompt plate and a value bar. Shapes come from distance fields, so edges are
// smooth at any size; no text is drawn into any of them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/serial/image_codec.hpp"
#include "tools/common/sprite_file.hpp"

namespace {

struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};

Colour Hex(unsigned rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, a};
}
Colour Mix(Colour x, Colour y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
Colour Alpha(Colour c, float a) { return {c.r, c.g, c.b, a}; }

// The game's palette: night-blue panels, warm gold trim, the ninja's scarf red, parchment white.
const Colour kNight = Hex(0x252D45);
const Colour kNightDeep = Hex(0x161B2A);
const Colour kGold = Hex(0xD4AE62);
const Colour kGoldDark = Hex(0x8A6A32);
const Colour kRed = Hex(0xC8322E);
const Colour kRedDark = Hex(0x7E1C1A);
const Colour kWhite = Hex(0xF4EFE4);
const Colour kInk = Hex(0x0B0E18);

// Signed distance in pixels at a pixel centre (negative inside); y runs down from the top row.
using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Colour(float x, float y)>;

Sdf Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
Sdf RoundRect(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    const float qx = std::fabs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r);
    const float qy = std::fabs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}
// A stroke of half-width `w` from (ax, ay) to (bx, by) with round ends.
Sdf Segment(float ax, float ay, float bx, float by, float w) {
  return [=](float x, float y) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - w;
  };
}
// A convex polygon, points in order either way round.
Sdf Polygon(std::vector<std::pair<float, float>> pts) {
  return [pts](float x, float y) {
    const std::size_t n = pts.size();
    float edge = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const auto [ax, ay] = pts[i];
      const auto [bx, by] = pts[j];
      if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax) inside = !inside;
      const float dx = bx - ax, dy = by - ay;
      const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
      edge = std::min(edge, std::hypot(x - ax - dx * t, y - ay - dy * t));
    }
    return inside ? -edge : edge;
  };
}
Sdf Union(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Minus(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Grow(Sdf a, float by) {
  return [=](float x, float y) { return a(x, y) - by; };
}
// The ring between `outer` and `inner` pixels inside the edge of `a`.
Sdf Band(Sdf a, float outer, float inner) {
  return [=](float x, float y) {
    const float d = a(x, y);
    return std::max(d + outer, -(d + inner));
  };
}
Paint Flat(Colour c) {
  return [c](float, float) { return c; };
}
Paint Vertical(Colour top, Colour bottom, float y0, float y1) {
  return [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}
// Light from the top left: `lit` at the centre's upper left, `shade` at the far edge.
Paint Radial(Colour lit, Colour shade, float cx, float cy, float r) {
  return [=](float x, float y) {
    return Mix(lit, shade, std::clamp(std::hypot(x - (cx - r * 0.3f), y - (cy - r * 0.35f)) / (r * 1.5f), 0.0f, 1.0f));
  };
}

/// A straight-alpha picture built up layer by layer with antialiased edges.
class Picture {
 public:
  Picture(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, Colour{0, 0, 0, 0}) {}
  float w() const { return static_cast<float>(w_); }
  float h() const { return static_cast<float>(h_); }

  void Layer(const Sdf& shape, const Paint& paint) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
        const float cover = std::clamp(0.5f - shape(fx, fy), 0.0f, 1.0f);
        if (cover <= 0) continue;
        Colour src = paint(fx, fy);
        src.a *= cover;
        Colour& dst = px_[static_cast<std::size_t>(y) * w_ + x];
        const float a = src.a + dst.a * (1 - src.a);
        if (a <= 0) continue;
        dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / a;
        dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a;
        dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a;
        dst.a = a;
      }
  }
  /// A glyph in `fill` over a soft dark outline, so it reads on any background.
  void Glyph(const Sdf& shape, Colour fill) {
    Layer(Grow(shape, 3.5f), Flat(Alpha(kInk, 0.55f)));
    Layer(shape, Flat(fill));
  }

  bool Write(const std::filesystem::path& root, const std::string& name) const {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    eng::RgbaImage img;
    img.width = w_;
    img.height = h_;
    img.pixels.resize(px_.size() * 4);
    for (std::size_t i = 0; i < px_.size(); ++i) {
      img.pixels[i * 4] = byte(px_[i].r);
      img.pixels[i * 4 + 1] = byte(px_[i].g);
      img.pixels[i * 4 + 2] = byte(px_[i].b);
      img.pixels[i * 4 + 3] = byte(px_[i].a);
    }
    return tools::WriteSprite(root, name, img, R"({"pixelsPerUnit": 100})");
  }

 private:
  int w_, h_;
  std::vector<Colour> px_;
};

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
  p.Glyph(Union(Union(blade, guard), Union(grip, pommel)), kWhite);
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
  p.Glyph(shape, kWhite);
  return p;
}

Picture DashIcon() {
  Picture p(kIcon, kIcon);
  const Sdf a = Union(Segment(40, 26, 62, 48, 7), Segment(62, 48, 40, 70, 7));
  const Sdf b = Union(Segment(58, 26, 80, 48, 7), Segment(80, 48, 58, 70, 7));
  const Sdf trails = Union(Segment(14, 38, 30, 38, 4), Union(Segment(8, 48, 30, 48, 4), Segment(14, 58, 30, 58, 4)));
  p.Glyph(Union(Union(a, b), trails), kWhite);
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
  p.Glyph(Minus(Polygon(star), Circle(48, 48, 7)), kWhite);
  return p;
}

Picture DropIcon() {
  Picture p(kIcon, kIcon);
  const Sdf shaft = Segment(48, 14, 48, 52, 7);
  const Sdf head = Polygon({{26, 46}, {70, 46}, {48, 70}});
  const Sdf ground = Segment(22, 82, 74, 82, 5);
  p.Glyph(Union(Union(shaft, head), ground), kWhite);
  return p;
}

// An exclamation mark in a diamond: "something to use here".
Picture InteractIcon() {
  Picture p(kIcon, kIcon);
  const Sdf diamond = Polygon({{48, 6}, {90, 48}, {48, 90}, {6, 48}});
  p.Glyph(Minus(diamond, Polygon({{48, 16}, {80, 48}, {48, 80}, {16, 48}})), kWhite);
  p.Glyph(Union(Segment(48, 30, 48, 52, 6), Circle(48, 66, 6)), kWhite);
  return p;
}

Picture CrystalIcon() {
  Picture p(kIcon, kIcon);
  const Sdf gem = Polygon({{48, 12}, {74, 36}, {48, 86}, {22, 36}});
  p.Glyph(gem, kWhite);
  const Colour facet = Alpha(Hex(0xA9B4C8), 0.9f);
  p.Layer(Segment(22, 36, 74, 36, 1.5f), Flat(facet));
  p.Layer(Segment(36, 36, 48, 84, 1.5f), Flat(facet));
  p.Layer(Segment(60, 36, 48, 84, 1.5f), Flat(facet));
  return p;
}

// A crescent slash: the martial-art skill.
Picture SlashIcon() {
  Picture p(kIcon, kIcon);
  p.Glyph(Minus(Circle(44, 52, 34), Circle(56, 42, 32)), kWhite);
  p.Layer(Segment(70, 16, 80, 12, 3), Flat(kWhite));
  return p;
}

// A flame: the ninjutsu skill.
Picture FlameIcon() {
  Picture p(kIcon, kIcon);
  const Sdf body = Union(Circle(48, 60, 24), Polygon({{26, 56}, {48, 10}, {70, 56}}));
  const Sdf tongue = Union(Circle(62, 40, 9), Polygon({{54, 40}, {72, 18}, {70, 42}}));
  p.Glyph(Union(body, tongue), kWhite);
  p.Layer(Union(Circle(48, 66, 11), Polygon({{38, 64}, {48, 40}, {58, 64}})), Flat(Hex(0xE8C987)));
  return p;
}

Picture CheckIcon() {
  Picture p(kIcon, kIcon);
  p.Glyph(Union(Segment(20, 50, 40, 70, 8), Segment(40, 70, 76, 28, 8)), kWhite);
  return p;
}

Picture CrossIcon() {
  Picture p(kIcon, kIcon);
  p.Glyph(Union(Segment(26, 26, 70, 70, 8), Segment(26, 70, 70, 26, 8)), kWhite);
  return p;
}

// A solid arrow head in a disc; `dx`, `dy` the way it points.
Picture ArrowButton(int size, float dx, float dy) {
  Picture p = Disc(size, Alpha(kNight, 0.7f), Alpha(kNightDeep, 0.7f), 3);
  const float c = p.w() / 2, r = p.w() * 0.24f;
  const float px = -dy, py = dx;  // perpendicular
  p.Glyph(Polygon({{c + dx * r, c + dy * r},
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
