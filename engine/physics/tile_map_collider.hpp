#pragma once
#include "engine/physics/collider.hpp"

namespace eng {

class TileMap;

/// Static terrain from the painted cells of the TileMap on the same object: the closed
/// outlines of the painted area as two-sided edges, one straight run per edge, so bodies rest
/// on it and a ray from inside crosses the boundary. Repainting cells rebuilds it.
class TileMapCollider : public Collider {
 public:
  void BuildShapes(const Affine2& toFrame, ColliderShapes& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;

  /// The outline runs in the map's cell units (before the transform), for tests and tools.
  static std::vector<ColliderShapes::Edge> Outline(const TileMap& map);
};

}  // namespace eng
