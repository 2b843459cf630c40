#pragma once
#include "engine/physics/collider.hpp"

namespace eng {

enum class CapsuleDirection { Vertical = 0, Horizontal = 1 };

/// A stadium of `size` local units centred on `offset`: two half circles joined along
/// `direction`. When the size is shorter along the direction than across, it is a circle.
class CapsuleCollider : public Collider {
 public:
  Vec2 size{0.5f, 1};
  CapsuleDirection direction = CapsuleDirection::Vertical;

  void BuildShapes(const Affine2& toFrame, ColliderShapes& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace eng
