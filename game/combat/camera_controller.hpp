#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"

/// The battle camera. Thin until the camera is built: the shake strength any code may raise and
/// the object the camera follows.
class CameraController {
 public:
  static inline float shakeV = 0;
  static void PlusShake(float v) { shakeV += v; }
  /// What the camera follows; the player controller points it at the player when it is created.
  static inline eng::Ref<eng::SceneObject> lookTarget;
};
