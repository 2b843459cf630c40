/*
 * Builds shapes as closures that return a signed distance, joins them with min and max, and
 * rasterises them into a float RGBA picture. Combined shapes hold copies of their parts, so they
 * outlive them. Nothing is evaluated until Layer samples shape and paint at each pixel centre.
 * Layers go on back to front, since each blends over what is already there; Image then rounds the
 * result to bytes for Write.
 */
#include "tools/common/sdf_paint.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/common/sprite_file.hpp"

namespace tools::sdf {

Colour Hex(unsigned rgb, float a) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, a};
}
Colour Mix(Colour x, Colour y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
Colour Alpha(Colour c, float a) { return {c.r, c.g, c.b, a}; }

Sdf Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
Sdf RoundRect(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    const float qx = std::fabs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r);
    const float qy = std::fabs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root measures distance past the inner box and the min term depth within it; subtracting
    // r rounds the corners. For a box 0..10 with r = 2, the centre gives qx = qy = -3, so 0 - 3 -
    // 2 = -5.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}
Sdf Segment(float ax, float ay, float bx, float by, float w) {
  return [=](float x, float y) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    // Clamping t to the ends makes points beyond them measure to the end point, which rounds the
    // caps.
    return std::hypot(px - dx * t, py - dy * t) - w;
  };
}
Sdf Polygon(const std::vector<std::pair<float, float>>& pts) {
  return [pts](float x, float y) {
    const std::size_t n = pts.size();
    float edge = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const auto [ax, ay] = pts[i];
      const auto [bx, by] = pts[j];
      // Each edge crossed by a ray toward +x flips `inside`. The uneven comparison counts a shared
      // corner once and skips level edges, so by - ay is never zero in the division.
      if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax) inside = !inside;
      const float dx = bx - ax, dy = by - ay;
      const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
      edge = std::min(edge, std::hypot(x - ax - dx * t, y - ay - dy * t));
    }
    return inside ? -edge : edge;
  };
}
Sdf Union(const Sdf& a, const Sdf& b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Minus(const Sdf& a, const Sdf& b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Clip(const Sdf& a, const Sdf& to) {
  return [=](float x, float y) { return std::max(a(x, y), to(x, y)); };
}
Sdf Grow(const Sdf& a, float by) {
  return [=](float x, float y) { return a(x, y) - by; };
}
Sdf Band(const Sdf& a, float outer, float inner) {
  return [=](float x, float y) {
    const float d = a(x, y);
    // Negative inside only while d lies between -inner and -outer: with outer 1 and inner 3, d =
    // -2 gives -1, but d = -0.5 gives 0.5. This needs outer < inner.
    return std::max(d + outer, -(d + inner));
  };
}

Paint Flat(Colour c) {
  return [c](float, float) { return c; };
}
Paint Vertical(Colour top, Colour bottom, float y0, float y1) {
  return [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Picture::Picture(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, Colour{0, 0, 0, 0}) {}

void Picture::Layer(const Sdf& shape, const Paint& paint, float opacity) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      // The edge ramp is one pixel wide: distance 0 covers half, -0.5 or deeper covers fully, 0.5
      // or more not at all.
      const float cover = std::clamp(0.5f - shape(fx, fy), 0.0f, 1.0f);
      if (cover <= 0) continue;
      Colour src = paint(fx, fy);
      src.a *= cover * opacity;
      Colour& dst = px_[static_cast<std::size_t>(y) * w_ + x];
      const float a = src.a + dst.a * (1 - src.a);
      if (a <= 0) continue;
      // Colours are weighted by alpha and divided back by the total, so half-covered red on a
      // clear pixel stays full red at alpha 0.5 instead of darkening. The check above keeps the
      // divisor from being zero.
      dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / a;
      dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a;
      dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a;
      dst.a = a;
    }
}

eng::RgbaImage Picture::Image() const {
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
  return img;
}

bool Picture::Write(const std::filesystem::path& root, const std::string& name, const std::string& meta) const {
  return WriteSprite(root, name, Image(), meta);
}

}  // namespace tools::sdf
