#pragma once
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
};

}  // namespace eng
