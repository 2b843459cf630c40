#pragma once
#include "game/skills/action_base.hpp"

/// Shakes the camera `loopCount` times by `v`, `coldTime` seconds apart (the first after
/// `coldTime`); advances in the tick of the last shake.
class ActionShake : public ActionBase {
 public:
  float v = 0;
  int loopCount = 1;
  float coldTime = 0;
  int _loopCount = 0;
  float _coldTime = 0;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void UpTime(float time, int frameCount) override;
};
