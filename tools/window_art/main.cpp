// Writes the windows' sprites into the built content folder: the message-box panel, a window
// frame, buttons, the close button, the floating-tip plate and the continue arrow. Shapes come
// from distance fields, so edges are smooth; no text is drawn into any of them.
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

// The game's window palette: night-blue panels, a warm gold trim, the ninja's scarf red.
const Colour kPanelTop = Hex(0x252D45);
const Colour kPanelBottom = Hex(0x161B2A);
const Colour kHeader = Hex(0x2E3856);
const Colour kGold = Hex(0xD4AE62);
const Colour kGoldDark = Hex(0x8A6A32);
const Colour kRed = Hex(0xC8322E);
const Colour kRedDark = Hex(0x7E1C1A);
const Colour kWhite = Hex(0xF4EFE4);

// Signed distance in pixels at a pixel centre (negative inside); y runs down from the top row.
using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Colour(float x, float y)>;

Sdf RoundRect(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    const float qx = std::fabs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r);
    const float qy = std::fabs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}
Sdf Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
Sdf Segment(float ax, float ay, float bx, float by, float halfWidth) {
  return [=](float x, float y) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
  };
}
Sdf Union(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Inset(Sdf a, float by) {
  return [=](float x, float y) { return a(x, y) + by; };
}
Sdf Band(Sdf a, float outer, float inner) {
  // The ring between `outer` and `inner` pixels inside the edge of `a`.
  return [=](float x, float y) {
    const float d = a(x, y);
    return std::max(d + outer, -(d + inner));
  };
}
Sdf Clip(Sdf a, Sdf to) {
  return [=](float x, float y) { return std::max(a(x, y), to(x, y)); };
}
Paint Flat(Colour c) {
  return [c](float, float) { return c; };
}
Paint VerticalGradient(Colour top, Colour bottom, float h) {
  return [=](float, float y) { return Mix(top, bottom, std::clamp(y / h, 0.0f, 1.0f)); };
}

/// A straight-alpha picture built up layer by layer with antialiased edges.
class Picture {
 public:
  Picture(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, Colour{0, 0, 0, 0}) {}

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

// A panel: gradient body, a header band of `header` pixels (0 for none) under a gold rule,
// and a gold rim with a darker inner line.
Picture Panel(int w, int h, float radius, float header) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Picture p(w, h);
  const Sdf body = RoundRect(2, 2, fw - 2, fh - 2, radius);
  p.Layer(body, VerticalGradient(kPanelTop, kPanelBottom, fh));
  if (header > 0) {
    p.Layer(Clip(RoundRect(2, 2, fw - 2, header, 1), body), Flat(kHeader));
    p.Layer(RoundRect(18, header - 1.5f, fw - 18, header + 1.5f, 1.5f), Flat(kGoldDark));
  }
  p.Layer(Band(body, 0, 3), Flat(kGold));
  p.Layer(Band(body, 5, 6.5f), Flat(Colour{kGoldDark.r, kGoldDark.g, kGoldDark.b, 0.7f}));
  return p;
}

Picture Button(int w, int h) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Picture p(w, h);
  const Sdf body = RoundRect(1.5f, 1.5f, fw - 1.5f, fh - 1.5f, fh * 0.3f);
  p.Layer(body, VerticalGradient(Hex(0x3A466A), Hex(0x232B42), fh));
  p.Layer(Band(body, 0, 2.5f), Flat(kGold));
  // A soft highlight along the top edge.
  p.Layer(Clip(Inset(body, 5), RoundRect(0, 0, fw, fh * 0.42f, 1)), Flat(Colour{1, 1, 1, 0.07f}));
  return p;
}

Picture CloseButton(int size) {
  const float s = static_cast<float>(size), c = s / 2;
  Picture p(size, size);
  p.Layer(Circle(c, c, c - 1.5f), Flat(kRedDark));
  p.Layer(Circle(c, c, c - 4.5f), VerticalGradient(Hex(0xE0473F), kRed, s));
  p.Layer(Band(Circle(c, c, c - 1.5f), 0, 2), Flat(kGold));
  const float arm = s * 0.19f, w = s * 0.055f;
  p.Layer(Union(Segment(c - arm, c - arm, c + arm, c + arm, w), Segment(c - arm, c + arm, c + arm, c - arm, w)),
          Flat(kWhite));
  return p;
}

Picture FloatTip(int w, int h) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Picture p(w, h);
  const Sdf body = RoundRect(1, 1, fw - 1, fh - 1, fh / 2 - 1);
  p.Layer(body, Flat(Colour{0.05f, 0.06f, 0.10f, 0.86f}));
  p.Layer(Band(body, 0, 1.5f), Flat(Colour{kGold.r, kGold.g, kGold.b, 0.8f}));
  return p;
}

// A downward chevron: the "tap to go on" mark beside the prompt.
Picture NextArrow(int size) {
  const float s = static_cast<float>(size);
  Picture p(size, size);
  const float w = s * 0.11f;
  p.Layer(
      Union(Segment(s * 0.2f, s * 0.32f, s * 0.5f, s * 0.66f, w), Segment(s * 0.5f, s * 0.66f, s * 0.8f, s * 0.32f, w)),
      Flat(kGold));
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  bool ok = true;
  ok &= Panel(600, 280, 18, 56).Write(root, "Image/UI/Window/TipsPanel");
  ok &= Panel(760, 440, 20, 64).Write(root, "Image/UI/Window/Frame");
  ok &= Button(200, 56).Write(root, "Image/UI/Window/Button");
  ok &= CloseButton(56).Write(root, "Image/UI/Window/CloseBtn");
  ok &= FloatTip(520, 52).Write(root, "Image/UI/Window/FloatTip");
  ok &= NextArrow(28).Write(root, "Image/UI/Window/NextArrow");
  if (!ok) {
    std::fprintf(stderr, "window-art: could not write every image\n");
    return 1;
  }
  return 0;
}
