#pragma once
#include "engine/core/math.hpp"
#include "game/skills/action_base.hpp"

/// Detaches the step's own object from its parent at init, turned by its parent's local angles
/// plus `rot`, and advances at its first tick (unless `_isBreak`).
class ActionFree : public ActionBase {
 public:
  eng::Vec3 rot;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void UpTime(float time, int frameCount) override;
};
