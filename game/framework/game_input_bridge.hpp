#pragma once

/// The platform's input set-up: physical keys, gamepad buttons, stick and d-pad reach GameInput
/// the way the touch controls do. Each frame, right after the devices are read and before any
/// key is, it turns presses of the codes bound in the settings into SetKeyDown, the next frame
/// SetKeyHold and the release SetKeyUp. A stick or d-pad pushed beyond 0.5, or an arrow key,
/// presses the move binding's code for that side (the d-pad's vertical axis read as GameInput's
/// device detection reads it). It writes only when the physical state changes, so a press a window swallowed stays
/// swallowed while the key is held. Main thread only.
class GameInputBridge {
 public:
  /// How far a stick or d-pad must be pushed to press a move code.
  static constexpr float kAxisPress = 0.5f;

  /// Adds the Input-phase hook that runs Update, after the devices' own; later calls do nothing.
  static void Install();
  /// One frame of the bridge (the hook calls it).
  static void Update();
  /// Forgets every press it reported, without releasing anything (tests).
  static void ResetForTests();
};
