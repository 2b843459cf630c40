/*
 * Finishes within Play whether or not the caster still exists: a missing caster is logged as a
 * content error, and the sequence still moves on instead of stalling here.
 */
#include "game/skills/action_anime_end.hpp"

#include "game/combat/character_entity.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/skills/step_support.hpp"

void ActionAnimeEnd::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                          float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
}

void ActionAnimeEnd::Play() {
  if (CharacterEntity* c = self.Get()) {
    if (c->rigidbodyCtrl) c->rigidbodyCtrl->initState();
    c->SetState("");
  } else {
    step_support::LogContentError(*this, "no caster to put back to standing");
  }
  ActionEnd();
}
