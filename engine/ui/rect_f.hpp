#pragma once
#include "engine/core/math.hpp"

namespace eng {

/// An axis-aligned rectangle: the corner with the smallest coordinates and a size. In canvas
/// space y grows upwards, so (x, y) is the bottom left; in screen pixels it is the top left.
struct RectF {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr RectF() = default;
  constexpr RectF(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static constexpr RectF FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges included, so a point on the border of two touching rects is in both.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool Overlaps(const RectF& o) const {
    return x <= o.xMax() && o.x <= xMax() && y <= o.yMax() && o.y <= yMax();
  }
  /// The common part; zero size when they do not meet.
  RectF Intersect(const RectF& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  constexpr bool operator==(const RectF&) const = default;
};

}  // namespace eng
