/*
 * Drops a row of blasts one at a time through the ActionBoom on the same object. Init fixes the
 * whole layout (start point, side, count, spacing, size and interval), so a target that moves
 * later does not shift the row. The ticks only run down a timer and fire at the next position.
 */
#include "game/skills/action_serial_bombing.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/skills/action_boom.hpp"
#include "game/skills/step_support.hpp"

void ActionSerialBombing::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                               float _hitDmg) {
  ActionBase::init(_self, _skill, _targets, _hitDmg);
  actionBoom = sceneObject()->Get<ActionBoom>();
  if (ActionBoom* b = actionBoom.Get()) b->init(_self, std::move(_skill), _targets, _hitDmg);
  nowCount = 0;
  nowCd = 0;
  const bool facingRight = !_self || _self->transform().localScale.x > 0;
  eng::Vec3 o = offset;
  if (!facingRight) o.x = -o.x;
  startPos = sceneObject()->transform.position() + o;
  const eng::SceneObject* first = targets.empty() ? nullptr : targets.front().Get();
  // With no targets, or a first one that is gone, the row starts from the step's own object.
  if (isUseTargetPos && first) startPos = first->transform.position() + o;
  // Serves as a mirror flag: UpTime only tests it for non-zero and then flips x.
  dir = facingRight ? 0.0f : 180.0f;
  if (step_support::CasterIsPlayer(*this)) {
    if (countIndex != -1) {
      const float v = step_support::SlotValue(*this, countIndex);
      // Clamped before the cast because converting a float outside the int range is undefined; NaN
      // and infinity become 0.
      createCount = std::isfinite(v) ? static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f)) : 0;
    }
    // The slot holds the length of the row: 6 over 3 blasts gives a spacing of 2, with blasts at
    // 0, 2 and 4.
    if (disIndex != -1)
      disOffest.x = createCount > 0 ? step_support::SlotValue(*this, disIndex) / static_cast<float>(createCount) : 0.0f;
    if (rangeIndex != -1) boomRng = step_support::SlotValue(*this, rangeIndex);
  }
  // Must follow the slot reads, as it divides by the final count: showTime 2 over 4 blasts gives
  // 0.5 seconds.
  if (showTime != -1) cd = createCount > 0 ? showTime / static_cast<float>(createCount) : showTime;
}

void ActionSerialBombing::UpTime(float time, int) {
  ActionBoom* boom = actionBoom.Get();
  if (!boom) {
    step_support::LogContentError(*this, "no ActionBoom on the object; no blasts");
    ActionEnd();
    return;
  }
  // The timer is 0 after init, so the first tick fires; a tick fires one blast at most, however
  // long it is.
  if (nowCd <= 0) {
    nowCd = cd;
    eng::Vec3 d = disOffest * static_cast<float>(nowCount);
    if (dir != 0) d.x = -d.x;
    boom->Run(boomRng, startPos + d);
    nowCount += 1;
  }
  nowCd -= time;
  if (nowCount >= createCount) ActionEnd();
}
