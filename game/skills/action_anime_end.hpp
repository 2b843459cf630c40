#pragma once
#include "game/skills/action_base.hpp"

/// Puts the caster back to standing: its movement state is reset and its animation state
/// cleared (which shows "Stand"); advances at once.
class ActionAnimeEnd : public ActionBase {
 public:
  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
};
