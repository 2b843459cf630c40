/*
 * Fires rings of blasts through the ActionBoom on the same object, which init prepares with this
 * step's own caster, skill, targets and damage. Each tick adds to a timer; when the timer reaches
 * the delay, a whole ring goes off around the object's current position and the timer restarts.
 * The number of rings fired, not the time passed, ends the step.
 */
#include "game/skills/action_round_boom.hpp"

#include <cmath>

#include "engine/core/scene_object.hpp"
#include "game/skills/action_audio.hpp"
#include "game/skills/action_boom.hpp"
#include "game/skills/step_support.hpp"

namespace {
constexpr float kRingBlastSize = 3;
}

void ActionRoundBoom::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                           float _hitDmg) {
  ActionBase::init(_self, _skill, _targets, _hitDmg);
  nowCount = 0;
  // The timer starts full, so the first tick fires without waiting.
  nowTime = delayTime;
  actionBoom = sceneObject()->Get<ActionBoom>();
  if (ActionBoom* b = actionBoom.Get()) b->init(_self, std::move(_skill), _targets, _hitDmg);
}

void ActionRoundBoom::UpTime(float time, int) {
  ActionBoom* boom = actionBoom.Get();
  if (!boom) {
    step_support::LogContentError(*this, "no ActionBoom on the object; no rings");
    ActionEnd();
    return;
  }
  nowTime += time;
  if (nowTime >= delayTime) {
    // A ring of no blasts (onceCount 0) still counts as a ring, with its sound.
    const int step = onceCount > 0 ? 360 / onceCount : 0;
    // With startDis 3 and plusDis 1 the radii run 3, 4, 5 and so on.
    const float radius = startDis + plusDis * nowCount;
    const eng::Vec3 c = sceneObject()->transform.position();
    for (int i = 0; i < onceCount; ++i) {
      // The step is in whole degrees: 7 blasts stand 51 apart, which leaves 54 between the last
      // and the first.
      const float a = static_cast<float>(i * step) * eng::kDeg2Rad;
      boom->Run(kRingBlastSize, {c.x + radius * std::cos(a), c.y + radius * std::sin(a), c.z});
    }
    // Time beyond the delay is dropped, so a long tick still fires a single ring.
    nowTime = 0;
    nowCount += 1;
    if (ActionAudio* audio = sceneObject()->Get<ActionAudio>()) audio->JustPlay(false, nullptr);
  }
  if (nowCount > static_cast<float>(createCount)) ActionEnd();
}
