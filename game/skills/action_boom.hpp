#pragma once
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/combat/damage_type.hpp"
#include "game/skills/action_base.hpp"

class ActionAddBuff;

/// One area blast through the caster's area hit: the caster's attack times the skill's pct on
/// every enemy within `range` of the first target (or the caster), each given the buff of the
/// ActionAddBuff on the same object. The ring and line steps set their blasts off through Run.
class ActionBoom : public ActionBase {
 public:
  DamageType damageType = DamageType::Melee;
  float shake = 2;
  std::string eftName;
  float range = 0;
  eng::Vec3 offset;
  bool isCanBlock = true;
  eng::Vec3 point;
  eng::Ref<ActionAddBuff> actionAddBuff;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float, int) override {}
  /// One blast of size `_range` at `pos`.
  void Run(float _range, eng::Vec3 pos);
};
