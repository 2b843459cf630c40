/*
 * One component offsets its object by a sine from a fixed start, so errors never accumulate; the
 * other loops in a routine.
 */
#include "game/devtools/demo_components.hpp"

#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite_view.hpp"

void DemoMover::OnCreate() { start_ = transform().localPosition; }

void DemoMover::OnFrame() {
  phase_ += speed * eng::Clock::frameDelta;
  transform().SetLocalPosition(start_ + eng::Vec3{std::sin(phase_) * range, 0, 0});
}

void DemoBlinker::OnEnabled() { StartRoutine(Blink()); }

eng::Routine DemoBlinker::Blink() {
  for (;;) {
    co_await eng::Wait(interval);
    // The count is tested before it rises, so flip one shows colorB, flip two colorA.
    if (auto* view = sceneObject()->Get<eng::SpriteView>()) view->color = (blinks % 2 == 0) ? colorB : colorA;
    ++blinks;
  }
}
