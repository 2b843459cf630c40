#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/skills/action_base.hpp"

/// Drops its object onto a random target: placed at a random turn and distance from the caster
/// plus `pos`, it closes in by `speed` (share of the way per second) and advances on arrival.
/// Without a target it logs a content error and advances at its first tick.
class ActionDown : public ActionBase {
 public:
  eng::Vec3 pos;
  float speed = 10;
  float distance = 0;
  float minRng = 0, maxRng = 0;
  float minDeg = 0, maxDeg = 0;
  eng::Ref<eng::SceneObject> target;
  float v = 0;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void UpTime(float time, int frameCount) override;
};
