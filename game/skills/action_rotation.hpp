#pragma once
#include "engine/core/math.hpp"
#include "game/skills/action_base.hpp"

/// Tilts the caster by `rot` from Play to the step's first tick, then puts it back and advances
/// (with `_isBreak` the tilt stays and the step waits).
class ActionRotation : public ActionBase {
 public:
  eng::Vec3 rot;     // Euler angles added to the caster's local ones
  eng::Vec3 oldRot;  // working: the caster's local Euler angles at init

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;
};
