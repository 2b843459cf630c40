#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/framework/mono_update_base.hpp"

namespace eng {
class TileMapView;
}

/// A hidden passage: its covering tile layer fades to 0.4 opacity while the player stands inside
/// the area's box, and back to opaque when they leave, at 2 per second of game time.
class SCA_HideArea : public MonoUpdateBase<SCA_HideArea> {
 public:
  static constexpr float kDimAlpha = 0.4f;
  static constexpr float kFadePerSec = 2;

  struct Bounds {
    eng::Vec3 center, size;
    bool Contains(eng::Vec3 p) const;
  };
  Bounds bounds;
  /// The covering tile layer.
  eng::Ref<eng::TileMapView> target;
  /// The covering layer is opaque (the player is outside).
  bool isShow = true;

  void OnCreate() override;
  void OnFirstFrame() override;
  void FixedUpdateFunc() override;

 private:
  bool targetMissingLogged_ = false;
};
