#pragma once
#include "game/skills/action_base.hpp"

/// Restores `v` of health (type 1), mana (2) or the ninjutsu gauge (3) to the targets that are
/// characters (`isTarget`) or to the caster; advances at once.
class ActionHeal : public ActionBase {
 public:
  int type = 1;
  bool isTarget = true;
  float v = 0.1f;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float, int) override {}
};
