#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "game/skills/action_base.hpp"

class ActionHitAct;

/// Dashes the caster toward a point taken from the first target, on the fixed step: at
/// `speed`, slowing by `speedDown` once `downTime` has passed, until it arrives or runs out of
/// speed. With `isSelf` the step's own object (detached at init) glides to the point over
/// `downTime` instead. A run without a target logs a content error and advances at once: it
/// never dashes toward a point left over from an earlier run.
class ActionMove : public ActionBase {
 public:
  bool isSelf = false;
  eng::Vec3 endPoint;
  bool isHit = false;  // prepare the mover's ActionHitAct as a companion
  float speed = 30;
  float speedDown = 10;
  float downTime = 0;
  float minSpeed = 0;
  bool isFast = false;
  bool isUseTargetPos = false;
  bool isFindTargetBack = false;
  eng::Ref<eng::SceneObject> hideTarget;  // shown from init until an own-object move ends
  float shake = 0;
  float useSpeed = 0;
  float nowTime = 0;
  eng::Vec3 endVec;
  eng::Vec3 startVec;
  eng::Ref<ActionHitAct> hitAct;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;

 private:
  eng::Ref<eng::SceneObject> mover_;
  eng::Vec3 targetPos_;
  bool noTarget_ = false;
};
