#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class Texture;

/// Layer the model views' cameras draw, and the layer their models wait on between draws;
/// the world camera draws neither.
constexpr int kModelViewLayer = 18;
constexpr int kModelHiddenLayer = 19;

/// An orthographic camera looking down -z at the XY plane from its object's position.
class Camera : public Component {
 public:
  /// Half the visible height, in world units (ignored in pixel-perfect mode).
  float orthographicSize = 5;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
  /// Added to the position when drawing (camera shake), in world units.
  Vec2 shakeOffset;

  /// Pixel-perfect mode: one world unit is `assetsPPU` art pixels, art pixels are drawn at a
  /// whole-number scale (the zoom) fitting the reference resolution into the screen, and the
  /// view snaps to the screen's pixel grid. A reference of 0 means the screen's own size, so the
  /// visible height is the screen height over `assetsPPU` (1080 / 70 = 15.4 units).
  bool pixelPerfect = false;
  int assetsPPU = 100;
  int refResolutionX = 0;
  int refResolutionY = 0;
  /// Bit n set: objects on layer n are drawn. The default leaves out the model views' layers.
  int cullingMask = ~((1 << kModelViewLayer) | (1 << kModelHiddenLayer));
  /// Drawn only by Render, into `targetTexture`; never the main camera.
  bool renderOnDemand = false;
  std::shared_ptr<Texture> targetTexture;

  /// Draws the objects of `cullingMask` into `targetTexture` now, once. False (nothing drawn)
  /// without a target or a backend that draws into textures.
  bool Render();
  bool DrawsLayer(int layer) const {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0;
  }

  /// The camera that draws: the first live camera found, kept while it stays live; others are skipped.
  static Camera* Main();

  /// Turns pixel-perfect mode on with these art pixels per unit (at least 1) and reference
  /// resolution (0 = the screen size).
  void SetPixelPerfect(int pixelsPerUnit, int refWidth = 0, int refHeight = 0);
  /// The whole-number scale of art pixels to screen pixels (1 or more) for a w by h screen in
  /// pixel-perfect mode; 1 otherwise. A width of 0 leaves the width out of the fit.
  int PixelPerfectZoom(int w, int h) const;

  /// World point to screen pixels (y down) for a screen of w by h pixels.
  Vec2 WorldToScreen(Vec3 world, int w, int h) const;
  /// The world point at the centre of a w by h screen (shake and pixel snapping included).
  Vec3 ViewCentre(int w, int h) const;
  Vec3 ScreenToWorld(Vec2 screen, int w, int h) const;
  /// Screen pixels per world unit for a w by h screen.
  float PixelsPerUnit(int w, int h) const;
  /// Screen pixels per world unit for a screen h pixels high.
  float PixelsPerUnit(int h) const { return PixelsPerUnit(0, h); }
  /// Half the visible height in world units for a screen h pixels high.
  float VisibleHalfHeight(int w, int h) const;

  /// Shakes the view by up to `amplitude` world units, fading to nothing over `seconds` of
  /// scaled time (held still while paused). A stronger shake replaces a weaker one; a weaker one is
  /// ignored while it runs.
  void Shake(float amplitude, float seconds);
  /// The shake's offset this frame (added to `shakeOffset` when drawing).
  Vec2 shake() const { return shakeNow_; }
  void OnLateFrame() override;

 private:
  float shakeAmplitude_ = 0;
  float shakeSeconds_ = 0;
  float shakeLeft_ = 0;
  Vec2 shakeNow_;
  std::uint32_t shakeNoise_ = 0x9e3779b9u;  // own sequence: shaking never moves the game's random rolls
};

}  // namespace eng
