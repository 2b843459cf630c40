#pragma once

namespace eng {

/// The animation pass: once a frame, after OnFrame and routines, every live AnimatedComponent
/// (state machines, clip players, timelines) advances in dispatch order and fires its events.
class AnimSystem {
 public:
  /// Advances every live animated component; the main loop calls it through the AfterFrame
  /// phase with the frame's scaled and real seconds.
  static void Advance(float scaledDelta, float unscaledDelta);
};

/// Registers the animation components, fields, asset types, built-in properties and the
/// AfterFrame hook. Called once from RegisterEngineTypes.
void RegisterAnimTypes();

}  // namespace eng
