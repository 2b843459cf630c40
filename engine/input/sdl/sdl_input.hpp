#pragma once
#include <memory>

#include "engine/input/input_backend.hpp"

namespace eng {

class SdlEventPump;

/// Input from SDL2: keyboard, mouse (the pointer, and one touch while the left button is held),
/// touch screens, and gamepads through SDL's game controller layer. Gamepad buttons become
/// JoystickButton codes in the numbering Pads::UsesXboxLayout picks for the pad's name; the
/// left stick feeds "Horizontal" and "Vertical", the d-pad "6th Axis", "7th Axis" and
/// "PS4_8th_Axis". Events are collected as the pump delivers them and reported at Poll.
class SdlInput : public InputBackend {
 public:
  /// Listens to `pump` and opens SDL's game controller subsystem (pads work without it only
  /// when it cannot start, which is logged).
  explicit SdlInput(SdlEventPump& pump);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void Poll() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
