#include "engine/physics/capsule_collider.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void CapsuleCollider::BuildShapes(const Affine2& toFrame, ColliderShapes& out) const {
  float w = std::abs(size.x), h = std::abs(size.y);
  bool vertical = direction != CapsuleDirection::Horizontal;
  float along = vertical ? h : w;
  float radius = std::min(w, h) * 0.5f;
  float half = std::max(0.0f, along * 0.5f - radius);
  Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
  Vec2 across = vertical ? Vec2{1, 0} : Vec2{0, 1};
  Vec2 c0 = offset - axis * half, c1 = offset + axis * half;
  float scaledRadius = radius * toFrame.MeanScale();
  if (half > 0) {
    std::vector<Vec2>& rect = out.AddPolygon();
    for (Vec2 p : {c0 - across * radius, c0 + across * radius, c1 + across * radius, c1 - across * radius})
      rect.push_back(toFrame.Apply(p));
    // A thin capsule's end circles lie inside the rect's rounding; as fixtures of their own
    // they would only add pairs for Box2D to find and test.
    if (scaledRadius > ColliderShapes::kPolygonSkin) {
      out.circles.push_back({toFrame.Apply(c0), scaledRadius});
      out.circles.push_back({toFrame.Apply(c1), scaledRadius});
    }
  } else {
    out.circles.push_back({toFrame.Apply(offset), scaledRadius});
  }
}

void CapsuleCollider::AppendShapeKey(std::vector<float>& key) const {
  key.push_back(size.x);
  key.push_back(size.y);
  key.push_back(static_cast<float>(direction));
}

}  // namespace eng
