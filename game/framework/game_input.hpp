#pragma once

/// Virtual action keys. Thin until the input issue: start-up and the frame order call these.
class GameInput {
 public:
  static void init();
  static void Update();
  /// Empties the device-change listeners (scene change).
  static void ClearDeviceListeners();
  static inline int initCount = 0;
};
