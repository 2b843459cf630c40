/*
 * Keeps the screen's size, safe area and full-screen flag in one function-local static that the
 * Screen methods share. SetResolution either hands the request to the handler or applies it at
 * once through Resize, which stores the size by way of SetSize and then notifies onResized.
 */
#include "engine/ui/screen.hpp"

namespace eng {
namespace {

struct State {
  int width = 0, height = 0;
  std::optional<RectF> safeArea;
  bool fullScreen = false;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
Vec2 Screen::centre() { return {S().width * 0.5f, S().height * 0.5f}; }
float Screen::aspect() {
  return S().height > 0 ? static_cast<float>(S().width) / static_cast<float>(S().height) : 0.0f;
}

// The area is stored as given and clipped on each read, so it follows later size changes whichever
// was set first.
RectF Screen::safeArea() {
  RectF whole{0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
  return S().safeArea ? whole.Intersect(*S().safeArea) : whole;
}

void Screen::SetSize(int width, int height) {
  S().width = width > 0 ? width : 0;
  S().height = height > 0 ? height : 0;
}

void Screen::SetSafeArea(std::optional<RectF> area) { S().safeArea = area; }

bool Screen::SetResolution(int width, int height, bool fullScreen) {
  if (resolutionHandler) {
    if (!resolutionHandler(width, height, fullScreen)) return false;
    S().fullScreen = fullScreen;
    return true;
  }
  if (width <= 0 || height <= 0) return false;
  // Set before Resize, so an onResized callback already sees the new mode.
  S().fullScreen = fullScreen;
  Resize(width, height);
  return true;
}

bool Screen::IsFullScreen() { return S().fullScreen; }

void Screen::Resize(int width, int height) {
  const bool changed = width != S().width || height != S().height;
  SetSize(width, height);
  if (changed && onResized) onResized();
}

}  // namespace eng
