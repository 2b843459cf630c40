#include "engine/physics/polygon_collider.hpp"

#include "engine/physics/polygon_math.hpp"

namespace eng {

void PolygonCollider::SetPath(std::vector<Vec2> outline) {
  points = std::move(outline);
  MarkShapeChanged();
}

void PolygonCollider::BuildShapes(const Affine2& toFrame, ColliderShapes& out) const {
  std::vector<Vec2> local;
  local.reserve(points.size());
  for (Vec2 p : points) local.push_back(p + offset);
  for (const auto& piece : ConvexPieces(std::move(local), 8)) {
    std::vector<Vec2>& corners = out.AddPolygon();
    for (Vec2 p : piece) corners.push_back(toFrame.Apply(p));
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
