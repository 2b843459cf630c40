#pragma once
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace eng {

class Camera;
class UiRect;

enum class CanvasRenderMode {
  /// Drawn over everything, after the screen effects, in screen pixels.
  ScreenOverlay,
  /// Drawn by a game camera after the world and before the screen effects, so vignette and
  /// aberration cover it; its objects live in that camera's world units.
  Camera,
  /// Placed in the world by its own transform, like a sprite, and drawn by a game camera as a
  /// camera canvas is (a label over a world object). Its rect keeps the size it is given.
  World,
};

enum class CanvasScaleMode {
  /// One canvas unit is `scaleFactor` screen pixels.
  ConstantPixelSize,
  /// The canvas keeps `referenceResolution` units across, scaled to the screen: the factor is
  /// 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight).
  ScaleWithScreenSize,
};

/// Where UI is drawn. A Canvas whose object has no Canvas above it is a root canvas: it sizes
/// its object's UiRect to the screen (in canvas units) and places its transform; every UiRect
/// below it is laid out and drawn with it, except below a nested Canvas with `overrideSorting`,
/// which is drawn on its own at its own order. A nested canvas without it draws with its parent.
///
/// Units. Canvas units are screen pixels divided by the scale factor `ScaleFactor()`. A root
/// canvas's own space has its origin at the screen centre, x right and y up. Its world placement:
///   ScreenOverlay  world = screen pixels with the origin at the bottom left, y up: the canvas
///                  sits at (w / 2, h / 2) with scale `ScaleFactor()`, so a world position is a
///                  screen point and a world distance is screen pixels.
///   Camera         world = the camera's world units: the canvas sits at the camera's view centre
///                  with scale ScaleFactor() / (camera pixels per unit), covering its view.
///   World          world = the camera's world units, the canvas where its own transform puts it:
///                  one canvas unit is one unit of that transform's space, so its scale sizes the
///                  canvas in the world (0.01 makes 100 canvas units one world unit). Its scale
///                  factor is the camera's pixels per unit times the transform's world y scale;
///                  ScreenToCanvas and CanvasToScreen, about the screen centre, do not apply.
/// Screen pixels elsewhere in the engine (Pointer, Touches, Camera::WorldToScreen) have the
/// origin at the top left and y down; ScreenToCanvas, ScreenToWorld and their inverses convert.
///
/// Drawing order: canvases drawn by the camera first, then the overlays; within each, lower
/// `sortingOrder` first, ties in hierarchy order. The root canvas's transform, rect anchors,
/// pivot and size are driven, except in world mode: changes made to them are overwritten.
class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenOverlay;
  /// The camera of camera and world mode; none uses the main camera. A camera-mode or
  /// world-mode canvas without any camera is drawn as an overlay (world units read as pixels).
  Ref<Camera> worldCamera;
  /// A nested canvas with this set draws on its own at `sortingOrder`; root canvases always do.
  bool overrideSorting = false;
  int sortingOrder = 0;

  // The scaler, read by root canvases only. Written at run time (the window manager sets the
  // reference resolution to the screen size); picked up at the next layout.
  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0;
  /// With ScaleWithScreenSize: the factor is min(w / refW, h / refH) instead, so the canvas
  /// holds at least the reference resolution both ways (a 4:3 screen gains height and keeps
  /// the full width, where matching the height would squeeze a landscape HUD together).
  bool expand = false;

  /// No Canvas on any ancestor.
  bool IsRootCanvas() const;
  /// The root canvas above (or this one).
  Canvas* rootCanvas() const;
  /// The order this canvas draws at: its own when root or overriding, else its parent canvas's.
  int EffectiveSortingOrder() const;
  /// Draws on its own (root, or nested with override sorting) rather than with its parent.
  bool DrawsOnItsOwn() const { return overrideSorting || IsRootCanvas(); }

  /// Screen pixels per canvas unit, from the root canvas's scaler and the current screen.
  float ScaleFactor() const;
  /// The camera drawing this canvas's tree: the root's camera in camera and world mode, null
  /// for overlays.
  Camera* DrawingCamera() const;

  /// Screen pixels (y down) to the root canvas's own space (origin at the screen centre, y up).
  Vec2 ScreenToCanvas(Vec2 screen) const;
  Vec2 CanvasToScreen(Vec2 canvas) const;
  /// The world point on the root canvas's plane under a screen pixel; false without a camera in
  /// camera mode.
  bool ScreenToWorld(Vec2 screen, Vec3& world) const;
  /// A world point to screen pixels (y down) through this canvas's mapping.
  Vec2 WorldToScreen(Vec3 world) const;

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

  /// Engine internals: a root canvas in a scene sizes its rect and places its transform for the
  /// current screen and camera; a world canvas is left where it is.
  void ApplyRootLayout();
};

}  // namespace eng
