#pragma once
#include "engine/core/math.hpp"

namespace eng {

/// A 2D affine map p' = [a b; c d] p + (tx, ty): how a collider's local plane lands in the
/// frame of the body it is attached to (or in the world, for static colliders).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1;
  float tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  Vec2 ApplyLinear(Vec2 p) const { return {a * p.x + b * p.y, c * p.x + d * p.y}; }
  /// Negative when the map mirrors (negative scale, a Y rotation of 180).
  float Det() const { return a * d - b * c; }
  /// Length scale of the map, for round shapes under non-uniform scale.
  float MeanScale() const;
};

}  // namespace eng
