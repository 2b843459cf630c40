#pragma once
#include <optional>
#include <span>
#include <utility>

#include "engine/core/math.hpp"
#include "engine/serial/image_codec.hpp"

namespace eng {

class Texture;

/// One vertex in screen pixels (y down), with colour and texture coordinates 0..1.
struct Vertex {
  Vec2 position;
  Color color;
  Vec2 uv;
};

enum class BlendMode { Alpha, Additive };

/// A clip rectangle in screen pixels (origin top left, y down).
struct ClipRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ClipRect&) const = default;
};

/// Full-screen passes over the finished frame. Handed to the backend while drawing; every
/// BeginFrame resets them to none, so effects last only while something keeps setting them.
struct ScreenEffectSettings {
  /// Darkens towards the corners; 0..1, 0 is off.
  float vignetteIntensity = 0;
  /// Width of the fade from clear centre to dark edge; 0..1.
  float vignetteSmoothness = 0.4f;
  Color vignetteColor = Color::Black();
  /// Splits red and blue away from the centre; 0..1, 0 is off.
  float chromaticAberration = 0;
  bool operator==(const ScreenEffectSettings&) const = default;
};

/// The drawing backend: the SDL2 renderer in the game, a recording null backend in tests and
/// headless runs. Only engine/app chooses which one runs.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void BeginFrame(Color clear) = 0;
  /// Draws indexed triangles; a null texture draws flat colour.
  virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                             BlendMode blend = BlendMode::Alpha) = 0;
  /// Sets this frame's full-screen passes, applied by EndFrame; a backend that cannot draw
  /// one leaves it out.
  virtual void SetScreenEffects(const ScreenEffectSettings& effects) { (void)effects; }
  /// Later draws show only inside `clip`; none draws everywhere. BeginFrame and BeginOverlay
  /// reset it to none.
  virtual void SetClipRect(std::optional<ClipRect> clip) { (void)clip; }
  /// Applies the screen effects to what was drawn so far; later draws of the frame land on top
  /// untouched (overlay UI). Without a call, EndFrame applies them.
  virtual void BeginOverlay() {}
  virtual void EndFrame() = 0;
  /// Later draws go into `target` (a render target texture), first cleared to `clear`, until
  /// EndTarget; the frame's state is put back then. False when the backend cannot draw into
  /// textures (nothing is drawn; EndTarget still follows).
  virtual bool BeginTarget(const Texture& target, Color clear) {
    (void)target;
    (void)clear;
    return false;
  }
  virtual void EndTarget() {}
  /// The last finished frame as RGBA; none when the backend keeps no pixels.
  virtual std::optional<RgbaImage> ReadPixels() = 0;

  /// Makes the window `width` x `height` pixels, or lets it cover its display when `fullScreen`
  /// (its size is then the display's). Width and Height follow once the platform has done it,
  /// which may take a frame. Callers fit the size to the display first (ApplyScreenMode).
  virtual void SetScreenMode(int width, int height, bool fullScreen) {
    (void)width;
    (void)height;
    (void)fullScreen;
  }
  /// The size in pixels of the display the window is on; none when unknown or unbounded.
  virtual std::optional<std::pair<int, int>> DisplaySize() const { return std::nullopt; }
};

}  // namespace eng
