#pragma once
#include "game/skills/action_base.hpp"

/// Hides its own object for `timeCount` seconds plus `plusCount` per instance number, then shows
/// it again and advances (unless `_isBreak`). It needs no target. On the object that holds the
/// runner (or one above it) hiding would stop the runner's own ticks and freeze the skill, so
/// there it is logged as a content error and advances at once.
class ActionHide : public ActionBase {
 public:
  float timeCount = 2;
  float plusCount = 1;
  bool isPlay = false;
  float nowTime = 0;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;
};
