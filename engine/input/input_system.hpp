#pragma once
#include <memory>

#include "engine/input/input_backend.hpp"

namespace eng {

/// Runs input once a frame, in the main loop's Input phase: the devices drop last frame's
/// downs, ups and lifted fingers, then the backend reports what is new. Main thread only.
class InputSystem {
 public:
  /// Adds the Input-phase hook; later calls do nothing. RegisterEngineTypes calls it.
  static void Install();
  /// Replaces the backend (null: nothing arrives) and clears every device, so no key stays
  /// held from the old one. The system owns the backend until it is replaced.
  static void SetBackend(std::unique_ptr<InputBackend> backend);
  static InputBackend* backend();
  /// One frame of input; the Input-phase hook calls it.
  static void Update();
  /// Clears every device and drops the backend (tests).
  static void ResetForTests();
};

}  // namespace eng
