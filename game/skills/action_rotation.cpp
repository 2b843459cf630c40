/*
 * Works on the caster's local angles in three stages: init records them, Play adds the tilt to
 * that record, and the first tick writes the record back.
 */
#include "game/skills/action_rotation.hpp"

#include "game/combat/character_entity.hpp"

void ActionRotation::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                          float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  if (CharacterEntity* c = self.Get()) oldRot = c->transform().localEulerAngles();
}

void ActionRotation::Play() {
  if (CharacterEntity* c = self.Get()) c->transform().SetLocalEulerAngles(oldRot + rot);
}

void ActionRotation::UpTime(float, int) {
  if (_isBreak) return;
  // The record dates from init, which the runner calls before any step plays, so a turn an earlier
  // step gave the caster is undone here too.
  if (CharacterEntity* c = self.Get()) c->transform().SetLocalEulerAngles(oldRot);
  ActionEnd();
}
