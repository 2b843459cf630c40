#pragma once

/// The battle camera. Thin until the camera is built: the shake strength any code may raise.
class CameraController {
 public:
  static inline float shakeV = 0;
  static void PlusShake(float v) { shakeV += v; }
};
