#pragma once
#include "engine/physics/collider.hpp"

namespace eng {

/// A rectangle of `size` local units centred on `offset`.
class BoxCollider : public Collider {
 public:
  Vec2 size{1, 1};

  void BuildShapes(const Affine2& toFrame, ColliderShapes& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace eng
