/*
 * Counts down on working copies of the loop count and interval, which init refills so that a
 * reused object shakes the full number of times again.
 */
#include "game/skills/action_shake.hpp"

#include "game/combat/camera_controller.hpp"

void ActionShake::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                       float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  _loopCount = loopCount;
  _coldTime = coldTime;
}

void ActionShake::UpTime(float time, int) {
  _coldTime -= time;
  if (_coldTime <= 0) {
    _loopCount -= 1;
    // The full interval restarts, so a tick gives one shake at most, even with coldTime 0.
    _coldTime = coldTime;
    // Without a camera controller the shake still counts, so the step cannot hang.
    if (CameraController* cam = CameraController::instance()) cam->PlusShake(v);
  }
  if (_loopCount <= 0) ActionEnd();
}
