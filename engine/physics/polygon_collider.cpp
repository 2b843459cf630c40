#include "engine/physics/polygon_collider.hpp"

#include <vector>

#include "engine/physics/polygon_math.hpp"

namespace eng {

void PolygonCollider::SetPath(std::vector<Vec2> outline) {
  points = std::move(outline);
  MarkShapeChanged();
}

void PolygonCollider::BuildShapes(const Affine2& toFrame, ColliderShapes& out) const {
  // Outlines change while playing (a swing's shape each frame): the working lists keep their
  // room across rebuilds.
  thread_local std::vector<Vec2> local;
  thread_local ConvexSplit split;
  local.clear();
  for (Vec2 p : points) local.push_back(p + offset);
  ConvexPieces(local, 8, split);
  for (std::size_t i = 0; i < split.Count(); ++i) {
    std::vector<Vec2>& corners = out.AddPolygon();
    for (Vec2 p : split.Piece(i)) corners.push_back(toFrame.Apply(p));
  }
}

void PolygonCollider::AppendShapeKey(std::vector<float>& key) const {
  key.push_back(static_cast<float>(points.size()));
  for (Vec2 p : points) {
    key.push_back(p.x);
    key.push_back(p.y);
  }
}

}  // namespace eng
