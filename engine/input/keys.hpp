#pragma once
#include "engine/input/key_code.hpp"

namespace eng {

/// The keyboard, the mouse buttons and the gamepad buttons as key codes, as they stand this
/// frame. The input backend reports presses and releases in the frame's Input phase, so every
/// reader later in the frame sees the same answer. Main thread only.
class Keys {
 public:
  /// Pressed and not released yet.
  static bool IsHeld(KeyCode code);
  /// Went down this frame (also when it went up again in the same frame).
  static bool IsDown(KeyCode code);
  /// Went up this frame.
  static bool IsUp(KeyCode code);
  /// Some key or button went down this frame.
  static bool AnyDown();
  /// Some key or button is held.
  static bool AnyHeld();

  /// For backends: a press. Pressing a held key again (key repeat) changes nothing.
  static void Press(KeyCode code);
  /// For backends: a release; releasing a key that is not held changes nothing.
  static void Release(KeyCode code);
  /// For backends: releases every held key, reporting each as up this frame (focus lost).
  static void ReleaseAll();
  /// Start of the Input phase: forgets last frame's downs and ups.
  static void BeginFrame();
  /// Forgets everything without reporting ups (backend change, tests).
  static void Clear();
};

}  // namespace eng
