#pragma once
#include <functional>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/ui/rect_f.hpp"

namespace eng {

/// The screen the game draws on, in pixels (origin top left, y down, as Pointer). The app sets
/// the size from the renderer when it starts and at the start of every frame, so the whole frame
/// sees one size. Main thread only.
class Screen {
 public:
  static int width();
  static int height();
  /// (width / 2, height / 2).
  static Vec2 centre();
  /// width / height; 0 while the height is 0.
  static float aspect();
  /// The part of the screen clear of notches and rounded corners; the whole screen unless the
  /// platform (or a test) set one. Clipped to the screen.
  static RectF safeArea();

  static void SetSize(int width, int height);
  /// None: the whole screen.
  static void SetSafeArea(std::optional<RectF> area);

  /// Asks for a window of `width` x `height` pixels, or full screen, at run time (the settings).
  /// The app's handler fits it to the display and hands it to the renderer; the size here follows
  /// when the renderer has it (at once headless, within a frame or two in a window), and then
  /// `onResized` runs. Without a handler (tests) the size is taken at once. False when refused.
  static bool SetResolution(int width, int height, bool fullScreen);
  /// Full screen was asked for last.
  static bool IsFullScreen();
  /// Where SetResolution goes; the app sets it while it runs.
  static inline std::function<bool(int width, int height, bool fullScreen)> resolutionHandler;
  /// Runs after the size changed by SetResolution or by the window (not by SetSize alone), once
  /// the new size is in place: the game refits what depends on the screen.
  static inline std::function<void()> onResized;
  /// Sets the size; when it differs from the one before, runs `onResized`.
  static void Resize(int width, int height);
};

}  // namespace eng
