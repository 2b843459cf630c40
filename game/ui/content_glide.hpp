#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"

namespace eng {
class Component;
class UiRect;
}  // namespace eng

/// A list's content rect gliding to an anchored position over a time, linearly. A new glide or
/// a jump replaces the running one; the routine runs on the list that owns this, so it ends
/// with it.
class ContentGlide {
 public:
  void Start(eng::Component& owner, eng::Ref<eng::UiRect> rect, eng::Vec2 from, eng::Vec2 to, float time);
  /// The running glide, if any, ends where it stands (the caller jumps instead).
  void Stop();
  bool running() const { return running_; }

 private:
  eng::Routine Run(eng::Ref<eng::UiRect> rect, eng::Vec2 from, eng::Vec2 to, float time, int generation);

  bool running_ = false;
  int generation_ = 0;
};
