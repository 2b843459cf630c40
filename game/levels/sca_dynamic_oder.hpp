#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/framework/mono_update_base.hpp"

namespace eng {
class Drawable;
}

/// Sets a drawable's sorting order from the object's depth each frame: objects at `minZ` or
/// nearer get `dynamicRange.y`, deeper ones approach `dynamicRange.x`.
class SCA_DynamicOder : public MonoUpdateBase<SCA_DynamicOder> {
 public:
  eng::Vec2 dynamicRange;
  float minZ = -0.2f;
  /// The drawable whose order is set (the object's own).
  eng::Ref<eng::Drawable> parSystem;

  /// The order for depth `z`; depth 0 counts as near, and the result is kept in the int range.
  static int OrderAt(eng::Vec2 range, float minZ, float z);

  void OnEnabled() override;
  void UpdateFunc() override;

 private:
  bool started_ = false;
};
