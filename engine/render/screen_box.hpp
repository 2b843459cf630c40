#pragma once
#include <algorithm>
#include <span>

#include "engine/render/renderer.hpp"

namespace eng {

/// A box on screen in pixels: its smallest and largest x and y.
struct ScreenBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  /// The box around the vertices (at least one).
  static ScreenBox Of(std::span<const Vertex> v) {
    ScreenBox b{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
    for (const Vertex& s : v) {
      b.x0 = std::min(b.x0, s.position.x);
      b.x1 = std::max(b.x1, s.position.x);
      b.y0 = std::min(b.y0, s.position.y);
      b.y1 = std::max(b.y1, s.position.y);
    }
    return b;
  }
};

}  // namespace eng
