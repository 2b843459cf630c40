#pragma once

namespace eng {

/// Frame and fixed-step time. Written by the main loop only. Timers are 32-bit floats.
struct Clock {
  /// Scaled seconds of this frame; inside fixed-step calls, the fixed step's length.
  static inline float frameDelta = 0;
  /// Real seconds of this frame, unaffected by the time scale.
  static inline float unscaledDelta = 0;
  /// Length of one fixed step, in scaled seconds.
  static inline float fixedDelta = 0.02f;
  /// 0 pauses fixed steps and scaled timers; 1 is normal.
  static inline float timeScale = 1;
  /// Scaled seconds since start.
  static inline float time = 0;
  static inline float unscaledTime = 0;
  static inline int frameCount = 0;
  static inline int targetFrameRate = 60;
  /// True while fixed-step hooks run.
  static inline bool inFixedStep = false;
  /// At most this many fixed steps run in one frame, so a slow frame cannot snowball.
  static inline int maxFixedStepsPerFrame = 8;

  static void Reset() {
    frameDelta = unscaledDelta = time = unscaledTime = 0;
    fixedDelta = 0.02f;
    timeScale = 1;
    frameCount = 0;
    targetFrameRate = 60;
    inFixedStep = false;
  }
};

}  // namespace eng
