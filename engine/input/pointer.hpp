#pragma once
#include "engine/core/math.hpp"

namespace eng {

/// The pointer: the mouse on a desktop, the first finger on a touch screen. Positions are
/// screen pixels with the origin at the top left and y growing downwards, as in drawing.
/// Updated in the frame's Input phase. Main thread only.
class Pointer {
 public:
  static Vec2 position();
  /// The primary button (or the first finger) is down.
  static bool IsHeld();
  /// The primary button went down this frame.
  static bool IsPressed();
  /// The primary button went up this frame.
  static bool IsReleased();
  /// Size in pixels of the screen the pointer moves on; 0 until a backend or the app sets it.
  static int screenWidth();
  static int screenHeight();

  /// For backends: the pointer moved to `pixels`.
  static void MoveTo(Vec2 pixels);
  /// For backends: the primary button is now held or not; a repeat of the same state is no edge.
  static void SetPrimary(bool held);
  static void SetScreenSize(int width, int height);
  /// Start of the Input phase: forgets last frame's press and release.
  static void BeginFrame();
  /// Back to the start state, keeping the screen size (backend change, tests).
  static void Clear();
};

}  // namespace eng
