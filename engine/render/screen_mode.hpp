#pragma once
#include <optional>
#include <utility>

namespace eng {

class Renderer;

/// A window size in pixels and whether it covers its display.
struct ScreenMode {
  int width = 0;
  int height = 0;
  bool fullScreen = false;
  bool operator==(const ScreenMode&) const = default;
};

/// Gives the renderer a new window size or full screen, fitted to its display first: a side the
/// display cannot hold is cut to the display's (logged with both sizes). A size of zero or less
/// on either side is refused (logged) and nothing changes. Returns false when refused.
bool ApplyScreenMode(Renderer& renderer, ScreenMode mode);

/// `mode` cut to the display (each side on its own; none or a side of 0 cuts nothing). A window
/// that was cut is logged with both sizes.
ScreenMode FitScreenMode(ScreenMode mode, std::optional<std::pair<int, int>> display);

}  // namespace eng
