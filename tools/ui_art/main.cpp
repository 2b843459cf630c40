// Writes the UI demo's sprites into the built content folder: buttons, item cells, bars, a ring
// and item icons, drawn from distance fields so their edges are smooth at any size. No text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/serial/image_codec.hpp"
#include "tools/common/sprite_file.hpp"

namespace {

struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Hex(unsigned v) {
  return {static_cast<float>((v >> 16) & 0xff) / 255.0f, static_cast<float>((v >> 8) & 0xff) / 255.0f,
          static_cast<float>(v & 0xff) / 255.0f};
}

// A signed distance in pixels (negative inside) at a point, y down from the top row.
using Sdf = std::function<float(float x, float y)>;
// The colour of a shape at a point.
using Paint = std::function<Rgb(float x, float y)>;

Sdf RoundRect(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float qx = std::fabs(x - cx) - ((x1 - x0) / 2 - r), qy = std::fabs(y - cy) - ((y1 - y0) / 2 - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}
Sdf Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
// A stroke of half-width `w` from (ax, ay) to (bx, by), with round ends.
Sdf Segment(float ax, float ay, float bx, float by, float w) {
  return [=](float x, float y) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - w;
  };
}
// A convex polygon, points in order.
Sdf Polygon(std::vector<std::pair<float, float>> pts) {
  return [pts](float x, float y) {
    float inside = -1e9f, edge = 1e9f;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
      const auto [ax, ay] = pts[i];
      const auto [bx, by] = pts[(i + 1) % n];
      const float dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
      // Distance to the edge's line, positive outside for points wound clockwise on screen.
      inside = std::max(inside, ((x - ax) * dy - (y - ay) * dx) / len);
      const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (len * len), 0.0f, 1.0f);
      edge = std::min(edge, std::hypot(x - ax - dx * t, y - ay - dy * t));
    }
    return inside > 0 ? edge : inside;
  };
}
Sdf Ring(float cx, float cy, float outer, float inner) {
  return [=](float x, float y) {
    const float d = std::hypot(x - cx, y - cy);
    return std::max(d - outer, inner - d);
  };
}
Sdf Minus(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Grow(Sdf a, float by) {
  return [=](float x, float y) { return a(x, y) - by; };
}
Paint Flat(Rgb c) {
  return [c](float, float) { return c; };
}
// Top colour to bottom colour over rows y0..y1.
Paint Vertical(Rgb top, Rgb bottom, float y0, float y1) {
  return [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// A picture built by painting shapes over each other, with straight alpha.
class Picture {
 public:
  Picture(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4, 0.0f) {}
  int w() const { return w_; }
  int h() const { return h_; }

  /// Paints where `shape` covers, with anti-aliased edges, at `opacity`.
  void Fill(const Sdf& shape, const Paint& paint, float opacity = 1) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
        const float cover = std::clamp(0.5f - shape(fx, fy), 0.0f, 1.0f) * opacity;
        if (cover <= 0) continue;
        const Rgb c = paint(fx, fy);
        float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
        const float a = cover + p[3] * (1 - cover);
        for (int i = 0; i < 3; ++i) {
          const float src = i == 0 ? c.r : i == 1 ? c.g : c.b;
          p[i] = a > 0 ? (src * cover + p[i] * p[3] * (1 - cover)) / a : 0;
        }
        p[3] = a;
      }
  }
  /// A shape with a darker rim of `rim` pixels: the rim colour under, the body inset over it.
  void FillRimmed(const Sdf& shape, Rgb rim, const Paint& body, float rimWidth) {
    Fill(shape, Flat(rim));
    Fill(Grow(shape, -rimWidth), body);
  }

  eng::RgbaImage Image() const {
    eng::RgbaImage img;
    img.width = w_;
    img.height = h_;
    img.pixels.resize(px_.size());
    for (std::size_t i = 0; i < px_.size(); ++i)
      img.pixels[i] = static_cast<std::uint8_t>(std::lround(std::clamp(px_[i], 0.0f, 1.0f) * 255.0f));
    return img;
  }

 private:
  int w_, h_;
  std::vector<float> px_;
};

// Sprite pivots sit at the centre (the sprite default), one pixel per canvas unit.
bool Write(const std::filesystem::path& root, const std::string& name, const Picture& p) {
  return tools::WriteSprite(root, "Image/UiDemo/" + name, p.Image(), "");
}

Picture Button(Rgb top, Rgb bottom, Rgb rim, bool pressed) {
  Picture p(160, 56);
  const float shift = pressed ? 2.0f : 0.0f;
  p.Fill(RoundRect(1, 3, 159, 55, 14), Flat(Hex(0x0b0f1a)), 0.6f);  // drop shadow
  p.FillRimmed(RoundRect(1, 1 + shift, 159, 53 + shift, 14), rim, Vertical(top, bottom, 3 + shift, 51 + shift), 2.5f);
  if (!pressed) p.Fill(RoundRect(10, 6, 150, 22, 8), Flat(Hex(0xffffff)), 0.18f);  // gloss
  return p;
}

Picture Cell(Rgb rim, Rgb top, Rgb bottom) {
  Picture p(88, 88);
  p.FillRimmed(RoundRect(2, 2, 86, 86, 12), rim, Vertical(top, bottom, 4, 84), 3);
  p.Fill(Minus(RoundRect(7, 7, 81, 81, 9), RoundRect(9, 9, 79, 79, 8)), Flat(Hex(0xffffff)), 0.08f);
  return p;
}

Picture Bar(int w, int h, bool fill) {
  Picture p(w, h);
  const float r = static_cast<float>(std::min(w, h)) / 2;
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  if (fill) {
    // White, to be tinted by the image colour, with a lighter band along the top (or the left).
    p.Fill(RoundRect(0, 0, W, H, r), Flat({0.82f, 0.82f, 0.82f}));
    if (w >= h)
      p.Fill(RoundRect(3, 2, W - 3, H * 0.45f, r * 0.5f), Flat({1, 1, 1}));
    else
      p.Fill(RoundRect(2, 3, W * 0.45f, H - 3, r * 0.5f), Flat({1, 1, 1}));
  } else {
    p.FillRimmed(RoundRect(0, 0, W, H, r), Hex(0x5a6478), Flat(Hex(0x151a26)), 2);
  }
  return p;
}

struct Icon {
  const char* name;
  std::function<void(Picture&)> draw;
};

const Rgb kSteel = Hex(0xc9d3e0), kSteelDark = Hex(0x6f7b8c), kGold = Hex(0xe8b53c), kGoldDark = Hex(0x9c6a14);
const Rgb kOutline = Hex(0x141824);

void Potion(Picture& p, Rgb liquid, Rgb liquidDark) {
  p.Fill(Circle(32, 40, 16), Flat(kOutline));
  p.Fill(RoundRect(24, 10, 40, 30, 3), Flat(kOutline));
  p.Fill(Circle(32, 40, 14), Flat(Hex(0xd8e4ee)));
  p.Fill(RoundRect(26, 12, 38, 30, 2), Flat(Hex(0xd8e4ee)));
  p.Fill([](float x, float y) { return std::max(std::hypot(x - 32, y - 40) - 12.5f, 36 - y); },
         Vertical(liquid, liquidDark, 30, 54));
  p.Fill(RoundRect(25, 6, 39, 13, 2), Flat(Hex(0x9a6a3c)));  // cork
  p.Fill(Circle(26, 35, 3), Flat({1, 1, 1}), 0.7f);          // shine
}

std::vector<Icon> Icons() {
  return {
      {"Sword",
       [](Picture& p) {
         p.Fill(Segment(18, 46, 50, 14, 6.5f), Flat(kOutline));
         p.Fill(Segment(18, 46, 50, 14, 4.5f), Vertical(Hex(0xffffff), kSteel, 10, 50));
         p.Fill(Segment(18, 46, 34, 30, 1), Flat(kSteelDark), 0.6f);
         p.Fill(Segment(14, 36, 28, 50, 4.5f), Flat(kOutline));
         p.Fill(Segment(14, 36, 28, 50, 3), Flat(kGold));
         p.Fill(Segment(10, 54, 18, 46, 4.5f), Flat(Hex(0x6b3f22)));
         p.Fill(Circle(9, 55, 4.5f), Flat(kGoldDark));
       }},
      {"Shuriken",
       [](Picture& p) {
         // A four-pointed star: the astroid |x|^(2/3) + |y|^(2/3) <= r^(2/3), turned 45 degrees.
         auto star = [](float grow) {
           return [grow](float x, float y) {
             const float u = (x - 32 + y - 32) * 0.7071f, v = (x - 32 - (y - 32)) * 0.7071f;
             const float r = 27 + grow;
             const float k = std::pow(std::fabs(u), 2.0f / 3) + std::pow(std::fabs(v), 2.0f / 3);
             return (std::pow(k, 1.5f) - r) * 0.6f;
           };
         };
         p.Fill(star(2), Flat(kOutline));
         p.Fill(star(0), Vertical(Hex(0xe6edf5), kSteelDark, 6, 58));
         p.Fill(Circle(32, 32, 6), Flat(kOutline));
         p.Fill(Circle(32, 32, 3.5f), Flat(Hex(0x2a3144)));
       }},
      {"Potion", [](Picture& p) { Potion(p, Hex(0xff5a5a), Hex(0xa01c2c)); }},
      {"Mana", [](Picture& p) { Potion(p, Hex(0x5ab4ff), Hex(0x1c3ca0)); }},
      {"Gem",
       [](Picture& p) {
         p.Fill(Polygon({{32, 6}, {56, 28}, {32, 58}, {8, 28}}), Flat(kOutline));
         p.Fill(Polygon({{32, 10}, {52, 28}, {32, 53}, {12, 28}}), Flat(Hex(0x2fbf8f)));
         p.Fill(Polygon({{32, 10}, {52, 28}, {12, 28}}), Flat(Hex(0x7cf0c8)));
         p.Fill(Polygon({{32, 10}, {40, 28}, {24, 28}}), Flat(Hex(0xd6fff0)), 0.8f);
       }},
      {"Scroll",
       [](Picture& p) {
         p.Fill(RoundRect(10, 12, 54, 52, 4), Flat(kOutline));
         p.Fill(RoundRect(12, 14, 52, 50, 3), Vertical(Hex(0xf4e3b8), Hex(0xd9bf83), 14, 50));
         for (float y : {24.0f, 31.0f, 38.0f}) p.Fill(Segment(18, y, 46, y, 1), Flat(Hex(0x9c7c46)), 0.7f);
         for (float y : {12.0f, 52.0f}) {
           p.Fill(RoundRect(6, y - 5, 58, y + 5, 5), Flat(kOutline));
           p.Fill(RoundRect(8, y - 3, 56, y + 3, 3), Flat(Hex(0xa8553a)));
         }
       }},
      {"Shield",
       [](Picture& p) {
         auto shape = [](float grow) {
           return [grow](float x, float y) {
             // A flat top and sides that curve in to a point at the bottom.
             const float top = 8 - grow, bottom = 58 + grow, half = 22 + grow;
             const float t = std::clamp((y - top) / (bottom - top), 0.0f, 1.0f);
             const float width = half * std::sqrt(std::max(0.0f, 1 - t * t * t));
             return std::max({std::fabs(x - 32) - width, top - y, y - bottom});
           };
         };
         p.Fill(shape(2), Flat(kOutline));
         p.Fill(shape(0), Flat(kGold));
         p.Fill(shape(-4), Vertical(Hex(0x4f7df0), Hex(0x22358c), 10, 56));
         p.Fill(Segment(32, 16, 32, 48, 2.5f), Flat(kGold));
         p.Fill(Segment(20, 27, 44, 27, 2.5f), Flat(kGold));
       }},
      {"Bomb",
       [](Picture& p) {
         p.Fill(Circle(30, 38, 19), Flat(kOutline));
         p.Fill(Circle(30, 38, 17), Vertical(Hex(0x4a5068), Hex(0x1a1d28), 21, 55));
         p.Fill(Circle(23, 31, 5), Flat({1, 1, 1}), 0.35f);
         p.Fill(RoundRect(33, 14, 43, 22, 2), Flat(Hex(0x6c7184)));
         p.Fill(Segment(40, 16, 48, 8, 1.5f), Flat(Hex(0xb08a5a)));
         p.Fill(Segment(44, 3, 56, 13, 1.5f), Flat(Hex(0xffc23a)));  // the spark
         p.Fill(Segment(56, 3, 44, 13, 1.5f), Flat(Hex(0xffc23a)));
         p.Fill(Circle(50, 8, 3.5f), Flat(Hex(0xfff2b0)));
       }},
      {"Key",
       [](Picture& p) {
         p.Fill(Ring(20, 22, 13, 5), Flat(kOutline));
         p.Fill(Ring(20, 22, 11, 7), Flat(kGold));
         p.Fill(Segment(29, 31, 54, 56, 4.5f), Flat(kOutline));
         p.Fill(Segment(29, 31, 54, 56, 2.8f), Flat(kGold));
         p.Fill(Segment(45, 47, 51, 41, 3.5f), Flat(kOutline));
         p.Fill(Segment(45, 47, 51, 41, 2), Flat(kGold));
         p.Fill(Segment(51, 53, 56, 48, 3.5f), Flat(kOutline));
         p.Fill(Segment(51, 53, 56, 48, 2), Flat(kGold));
       }},
      {"Coin",
       [](Picture& p) {
         p.Fill(Circle(32, 32, 24), Flat(kOutline));
         p.Fill(Circle(32, 32, 22), Flat(kGoldDark));
         p.Fill(Circle(32, 32, 18), Vertical(Hex(0xffe27a), kGold, 14, 50));
         p.Fill(RoundRect(27, 22, 37, 42, 2), Flat(kGoldDark), 0.7f);
         p.Fill(Circle(25, 24, 4), Flat({1, 1, 1}), 0.5f);
       }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  bool ok = true;
  ok &= Write(root, "Button_Normal", Button(Hex(0x3fa7d6), Hex(0x22618f), Hex(0x9fdcff), false));
  ok &= Write(root, "Button_Pressed", Button(Hex(0x1f5a80), Hex(0x2f86b4), Hex(0xffd666), true));
  ok &= Write(root, "Button_Disabled", Button(Hex(0x6b7280), Hex(0x4b5060), Hex(0x8b93a3), false));
  ok &= Write(root, "Cell_Normal", Cell(Hex(0x59637a), Hex(0x2b3246), Hex(0x1b2030)));
  ok &= Write(root, "Cell_Pressed", Cell(Hex(0xffd666), Hex(0x3c4560), Hex(0x2b3246)));
  {
    Picture select(88, 88);
    select.Fill(Minus(RoundRect(0, 0, 88, 88, 14), RoundRect(4, 4, 84, 84, 11)), Flat(Hex(0x7cf0c8)));
    ok &= Write(root, "Cell_Select", select);
  }
  ok &= Write(root, "Bar_Back", Bar(400, 28, false));
  ok &= Write(root, "Bar_Fill", Bar(400, 28, true));
  ok &= Write(root, "BarV_Back", Bar(28, 160, false));
  ok &= Write(root, "BarV_Fill", Bar(28, 160, true));
  {
    Picture back(128, 128), fill(128, 128);
    back.FillRimmed(Ring(64, 64, 62, 40), Hex(0x5a6478), Flat(Hex(0x151a26)), 2);
    fill.Fill(Ring(64, 64, 59, 43), Flat({1, 1, 1}));
    ok &= Write(root, "Ring_Back", back);
    ok &= Write(root, "Ring_Fill", fill);
  }
  for (const Icon& icon : Icons()) {
    Picture p(64, 64);
    icon.draw(p);
    ok &= Write(root, "Icon_" + std::string(icon.name), p);
  }
  if (!ok) {
    std::fprintf(stderr, "ui-art: could not write every image\n");
    return 1;
  }
  return 0;
}
