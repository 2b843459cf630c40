/*
 * Ends the runner on its own object from inside init, once the base init has run; Play merely
 * advances if it is still reached.
 */
#include "game/skills/action_is_next.hpp"

#include "engine/core/scene_object.hpp"
#include "game/skills/action_sequence.hpp"

void ActionIsNext::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                        float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  if (ActionSequence* s = sceneObject()->Get<ActionSequence>()) s->End();
}

void ActionIsNext::Play() { ActionEnd(); }
