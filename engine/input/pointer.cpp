/*
 * Keeps one process-wide pointer state that backends write and the game reads. Held lasts until it
 * changes, while the press and release flags stay set until BeginFrame clears them, so BeginFrame
 * has to run before a frame's events are applied.
 */
#include "engine/input/pointer.hpp"

namespace eng {
namespace {

struct State {
  Vec2 position;
  bool held = false, pressed = false, released = false;
  int width = 0, height = 0;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

Vec2 Pointer::position() { return S().position; }
bool Pointer::IsHeld() { return S().held; }
bool Pointer::IsPressed() { return S().pressed; }
bool Pointer::IsReleased() { return S().released; }
int Pointer::screenWidth() { return S().width; }
int Pointer::screenHeight() { return S().height; }

void Pointer::MoveTo(Vec2 pixels) { S().position = pixels; }

void Pointer::SetPrimary(bool held) {
  if (held == S().held) return;
  S().held = held;
  // A press and a release within one frame leave both flags set and held false.
  if (held)
    S().pressed = true;
  else
    S().released = true;
}

void Pointer::SetScreenSize(int width, int height) {
  S().width = width > 0 ? width : 0;
  S().height = height > 0 ? height : 0;
}

void Pointer::BeginFrame() {
  S().pressed = false;
  S().released = false;
}

void Pointer::Clear() {
  const int w = S().width, h = S().height;
  S() = State{};
  S().width = w;
  S().height = h;
}

}  // namespace eng
