#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

/// An orthographic camera looking down -z at the XY plane from its object's position.
class Camera : public Component {
 public:
  /// Half the visible height, in world units.
  float orthographicSize = 5;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
  /// Added to the position when drawing (camera shake), in world units.
  Vec2 shakeOffset;
  /// Drawn when it is the first live camera; others are skipped.
  static Camera* Main();

  /// World point to screen pixels (y down) for a screen of w by h pixels.
  Vec2 WorldToScreen(Vec3 world, int w, int h) const;
  Vec3 ScreenToWorld(Vec2 screen, int w, int h) const;
  /// Screen pixels per world unit for a screen h pixels high.
  float PixelsPerUnit(int h) const { return orthographicSize > 0 ? h / (2 * orthographicSize) : 1.0f; }
};

}  // namespace eng
