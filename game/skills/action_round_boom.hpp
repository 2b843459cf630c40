#pragma once
#include "engine/core/handle.hpp"
#include "game/skills/action_base.hpp"

class ActionBoom;

/// Rings of `onceCount` blasts (size 3) around its object, `delayTime` apart, from radius
/// `startDis` growing by `plusDis`; `createCount` + 1 rings, the first at the first tick. The
/// blasts go off through the ActionBoom on the same object; a template without one is logged
/// and the step advances.
class ActionRoundBoom : public ActionBase {
 public:
  int onceCount = 10;
  int createCount = 3;
  float startDis = 3;
  float plusDis = 1;
  float delayTime = 1;
  eng::Ref<ActionBoom> actionBoom;
  float nowCount = 0;
  float nowTime = 0;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override {}
  void UpTime(float time, int frameCount) override;
};
