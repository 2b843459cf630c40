/*
 * Emits a rectangle as one polygon, counter-clockwise before mapping: size 2 by 1 without offset
 * runs from (-1, -0.5) to (1, 0.5).
 */
#include "engine/physics/box_collider.hpp"

namespace eng {

void BoxCollider::BuildShapes(const Affine2& toFrame, ColliderShapes& out) const {
  Vec2 h = size * 0.5f;
  std::vector<Vec2>& corners = out.AddPolygon();
  for (Vec2 p :
       {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y}, offset + Vec2{-h.x, h.y}})
    corners.push_back(toFrame.Apply(p));
}

void BoxCollider::AppendShapeKey(std::vector<float>& key) const {
  key.push_back(size.x);
  key.push_back(size.y);
}

}  // namespace eng
