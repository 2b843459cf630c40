#pragma once
#include <string>

#include "engine/core/component.hpp"

namespace eng {

/// Base of components the animation pass advances once a frame, after OnFrame and routines
/// and before OnLateFrame (the AfterFrame phase of the main loop).
class AnimatedComponent : public Component {
 public:
  /// Called once a frame while live, with the frame's scaled and real seconds (the scaled ones
  /// are 0 at time scale 0). May start, stop or destroy anything, itself included.
  virtual void AdvanceAnimation(float scaledDelta, float unscaledDelta) = 0;

 protected:
  /// "Parent/Child" names of the owning object, for error texts.
  std::string ObjectPathForLog() const;
};

}  // namespace eng
