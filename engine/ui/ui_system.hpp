#pragma once
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

class Canvas;
class UiGraphic;

/// The UI's per-frame work, in the main loop's order (engine/app/app.cpp):
///   Input phase   DispatchPointerEvents: touches, the mouse and its buttons become pointer
///                 events, raycast against the layout drawn last frame, delivered before OnFrame.
///   Render phase  Update: every root canvas sizes itself to the screen, lays out the rects whose
///                 inputs changed, rebuilds the meshes of changed graphics and, only where
///                 something changed, its draw lists; then the renderer draws the camera canvases
///                 after the world and the overlays after the screen effects.
/// Main thread only.
class UiSystem {
 public:
  /// Adds the canvas passes to the renderer's frame; later calls do nothing.
  static void Install();
  static void DispatchPointerEvents();
  static void Update();

  /// The top-most graphic taking pointer hits under a screen pixel (y down), as laid out by the
  /// last Update and still live and hittable now; null over nothing.
  static UiGraphic* Raycast(Vec2 screen);
  /// Every such graphic under the pixel, top-most first.
  static std::vector<UiGraphic*> RaycastAll(Vec2 screen);

  // Engine internals.
  static void AddCanvas(Canvas* canvas);
  static void RemoveCanvas(Canvas* canvas);
  /// Forgets every canvas cache and pointer (tests).
  static void ResetForTests();
};

}  // namespace eng
