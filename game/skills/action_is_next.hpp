#pragma once
#include "game/skills/action_base.hpp"

/// Ends the skill while it is being set up: its init ends the runner on the same object, so no
/// step plays, the end action runs and the object goes back to the pool.
class ActionIsNext : public ActionBase {
 public:
  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float, int) override {}
};
