/*
 * Moves a rect along a straight line, one step at the end of each frame. generation_ ties a
 * routine to the Start that launched it: Start and Stop raise the number, and a routine whose own
 * number no longer matches moves nothing more.
 */
#include "game/ui/content_glide.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/ui_rect.hpp"

void ContentGlide::Start(eng::Component& owner, eng::Ref<eng::UiRect> rect, eng::Vec2 from, eng::Vec2 to, float time) {
  // The old routine sees the generation change and ends.
  ++generation_;
  running_ = true;
  owner.StartRoutine(Run(rect, from, to, time, generation_));
}

void ContentGlide::Stop() {
  ++generation_;
  running_ = false;
}

eng::Routine ContentGlide::Run(eng::Ref<eng::UiRect> rect, eng::Vec2 from, eng::Vec2 to, float time, int generation) {
  float passed = 0;
  co_await eng::EndOfFrame();
  while (generation == generation_) {
    eng::UiRect* r = rect.Get();
    if (!r) break;
    passed += eng::Clock::frameDelta;
    // Tested before the division, so a time of 0 reaches the target on the first step.
    if (passed >= time) {
      r->SetAnchoredPosition(to);
      running_ = false;
      co_return;
    }
    const float t = passed / time;
    r->SetAnchoredPosition({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    co_await eng::EndOfFrame();
  }
}
