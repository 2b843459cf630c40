/*
 * Play picks the receivers and Restore maps the type number to one gauge, passing the amount on
 * unchanged.
 */
#include "game/skills/action_heal.hpp"

#include "game/combat/character_entity.hpp"

namespace {

void Restore(CharacterEntity& c, int type, float v) {
  switch (type) {
    case 1: c.Heal(v); break;
    case 2: c.HealMP(v); break;
    case 3: c.HealNP(v); break;
    // An unknown type restores nothing, yet the step still advances.
    default: break;
  }
}

}  // namespace

void ActionHeal::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                      float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
}

void ActionHeal::Play() {
  if (isTarget) {
    // Empty handles and objects without a character are skipped; a character listed twice is
    // restored twice.
    for (const auto& t : targets)
      if (eng::SceneObject* o = t.Get())
        if (CharacterEntity* c = o->Get<CharacterEntity>()) Restore(*c, type, v);
  } else if (CharacterEntity* c = self.Get()) {
    Restore(*c, type, v);
  }
  ActionEnd();
}
