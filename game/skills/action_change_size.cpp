/*
 * For a player caster with a skill and a set slot, `defSize` 2 and a slot value of 1.5 give 3 on
 * each axis; otherwise `defSize` stands alone.
 */
#include "game/skills/action_change_size.hpp"

#include "game/combat/character_entity.hpp"
#include "game/skills/skill_base.hpp"

void ActionChangeSize::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                            float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  float s = defSize;
  const CharacterEntity* caster = self.Get();
  if (caster && caster->isPlayer() && sizeIndex != -1 && skill) s *= skill->GetPara(sizeIndex, 0, true, nullptr, false);
  transform().SetLocalScale({s, s, s});
}
