/*
 * Stores what the runner hands over for one run and offers the two ways out of a step: on to the
 * next one, or out of the whole sequence. Without a continuation or a runner they do nothing.
 */
#include "game/skills/action_base.hpp"

#include "game/combat/character_entity.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/skill_base.hpp"

void ActionBase::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                      float _hitDmg) {
  self = _self;
  skill = std::move(_skill);
  targets = _targets;
  hitDmg = _hitDmg;
}

void ActionBase::ActionEnd() {
  // Copy: advancing may prepare this step again and rebind its continuation.
  if (std::function<void()> next = action) next();
}

void ActionBase::ActionSkip() {
  if (ActionSequence* s = seq.Get()) s->End();
}
