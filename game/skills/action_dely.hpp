#pragma once
#include "game/skills/action_base.hpp"

/// A wait step: advances after `delyTime` seconds (plus `countAddTime` per instance number),
/// optionally with its object hidden meanwhile, and ends the whole skill when the caster is
/// knocked off balance with `isUnbalanceCancel`. Keep `isHide` off for a step on the runner's
/// own object: hiding it would stop the runner's ticks.
class ActionDely : public ActionBase {
 public:
  float delyTime = 1;
  float countAddTime = 0;
  bool isHide = false;
  bool isUnbalanceCancel = false;
  float nowTime = 0;  // seconds waited; starts below 0 by the extra wait

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void UpTime(float time, int frameCount) override;
};
