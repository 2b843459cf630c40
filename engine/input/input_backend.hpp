#pragma once

namespace eng {

/// Where input comes from: the SDL2 devices in the game, a replayed script in tests and
/// headless runs. Only the app picks one (InputSystem::SetBackend); game code never asks.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  /// Called once a frame in the Input phase, after the devices forgot last frame's edges:
  /// report to Keys, Pointer, Touches, Axes and Pads what happened since the last call.
  virtual void Poll() = 0;
};

}  // namespace eng
