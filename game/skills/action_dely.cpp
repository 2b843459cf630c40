/*
 * Adds up tick time from a start at or below zero and advances once the sum has reached the wait.
 * init rewinds the counter, so it must run before every play.
 */
#include "game/skills/action_dely.hpp"

#include "game/combat/character_entity.hpp"
#include "game/skills/action_sequence.hpp"

void ActionDely::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                      float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  // With countAddTime 0.5 and count 2 the counter starts at -1, so a delyTime of 1 takes 2
  // seconds.
  nowTime = -countAddTime * static_cast<float>(count);
  if (isHide) sceneObject()->SetActive(false);
}

void ActionDely::UpTime(float time, int) {
  if (_isBreak) return;
  CharacterEntity* caster = self.Get();
  if (isUnbalanceCancel && caster && caster->isUnbalance()) {
    if (ActionSequence* s = seq.Get()) s->End();
    return;
  }
  if (nowTime < delyTime) {
    nowTime += time;
    return;
  }
  if (isHide) sceneObject()->SetActive(true);
  ActionEnd();
}
