/*
 * Checks a requested window size, cuts it to the renderer's display and hands the result to the
 * renderer.
 */
#include "engine/render/screen_mode.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"

namespace eng {
namespace {

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

ScreenMode FitScreenMode(ScreenMode mode, std::optional<std::pair<int, int>> display) {
  if (!display) return mode;
  ScreenMode fitted = mode;
  // Cutting sides separately can change the shape: 2560x1440 on a 1920x1200 display becomes
  // 1920x1200.
  if (display->first > 0) fitted.width = std::min(mode.width, display->first);
  if (display->second > 0) fitted.height = std::min(mode.height, display->second);
  // A full-screen mode is cut without a log line.
  if (!mode.fullScreen && fitted != mode)
    Log("screen: " + SizeText(mode.width, mode.height) + " does not fit the display " +
        SizeText(display->first, display->second) + "; the window is " + SizeText(fitted.width, fitted.height));
  return fitted;
}

bool ApplyScreenMode(Renderer& renderer, ScreenMode mode) {
  if (mode.width <= 0 || mode.height <= 0) {
    LogError("screen: refused the window size " + SizeText(mode.width, mode.height) + "; the screen stays as it is");
    return false;
  }
  // Fitting only cuts to positive display sides, so a size that passed the check above stays
  // positive.
  mode = FitScreenMode(mode, renderer.DisplaySize());
  renderer.SetScreenMode(mode.width, mode.height, mode.fullScreen);
  return true;
}

}  // namespace eng
