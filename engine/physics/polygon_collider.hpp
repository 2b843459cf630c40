#pragma once
#include "engine/physics/collider.hpp"

namespace eng {

/// A closed outline in local units around `offset`, concave allowed (split into convex
/// pieces). The outline may be replaced while playing; overlaps are then reported anew.
class PolygonCollider : public Collider {
 public:
  std::vector<Vec2> points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  /// Replaces the outline (path 0, the only path).
  void SetPath(std::vector<Vec2> outline);

  void BuildShapes(const Affine2& toFrame, ColliderShapes& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace eng
