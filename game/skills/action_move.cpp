/*
 * Fixes an end point in init, then jumps there in Play or travels there in UpTime. A dashing
 * caster goes through its own Move at useSpeed, while an isSelf object is interpolated from
 * startVec by elapsed time. The noTarget_ flag set in init makes Play advance before any movement.
 */
#include "game/skills/action_move.hpp"

#include <cmath>

#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/skills/action_hit_act.hpp"
#include "game/skills/step_support.hpp"
#include "game/skills/step_timing.hpp"

void ActionMove::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                      float _hitDmg) {
  isFixed = true;
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  eng::SceneObject* mover = isSelf ? sceneObject() : (_self ? _self->sceneObject() : nullptr);
  if (isSelf && mover->parent()) mover->transform.SetParent(static_cast<eng::Transform*>(nullptr));
  mover_ = mover;
  // Working values start afresh every run, so a run without a target keeps nothing of the last.
  useSpeed = 0;
  nowTime = 0;
  startVec = endVec = mover ? mover->transform.position() : eng::Vec3{};
  eng::SceneObject* t = _targets.empty() ? nullptr : _targets.front().Get();
  noTarget_ = !t || !mover;
  if (noTarget_) {
    step_support::LogContentError(*this, mover ? "no target to move toward; the step is skipped" : "no caster to move");
    return;
  }
  const eng::Vec3 p = mover->transform.position();
  targetPos_ = t->transform.position();
  const float theta = std::atan2(targetPos_.y - p.y, targetPos_.x - p.x);
  if (isUseTargetPos) {
    endVec = targetPos_;
    // With endPoint.x = -2 the end lies 2 to the left of a target with positive x scale and 2 to
    // the right of a mirrored one.
    if (isFindTargetBack) endVec.x += t->transform.localScale.x > 0 ? endPoint.x : -endPoint.x;
  } else {
    // The distance to the target plays no part, only its direction: endPoint (5, 5) and a target 3
    // right and 4 up give an offset of (3, 4).
    endVec = p + eng::Vec3{endPoint.x * std::cos(theta), endPoint.y * std::sin(theta), 0};
  }
  useSpeed = speed;
  hitAct = nullptr;
  if (isHit) {
    if (ActionHitAct* h = mover->Get<ActionHitAct>()) {
      hitAct = h;
      // The member is passed on because _skill was moved from in the base init call.
      h->init(_self, skill, _targets, _hitDmg);
    }
  }
  if (eng::SceneObject* h = hideTarget.Get()) h->SetActive(true);
}

void ActionMove::Play() {
  if (noTarget_) {
    ActionEnd();
    return;
  }
  if (isSelf) return;
  CharacterEntity* caster = self.Get();
  if (!caster) return;
  if (isFast) {
    caster->transform().SetPosition(endVec);
    caster->Rotation2Target(isUseTargetPos ? targetPos_ : endVec, isUseTargetPos);
    ActionEnd();
    return;
  }
  caster->Rotation2Target(endVec, false);
}

void ActionMove::UpTime(float time, int) {
  nowTime += time;
  if (isSelf) {
    if (eng::SceneObject* m = mover_.Get())
      m->transform.SetPosition(eng::Vec3::Lerp(startVec, endVec + endPoint, StepProgress(nowTime, downTime)));
  } else if (CharacterEntity* caster = self.Get()) {
    const eng::Vec3 p = caster->transform().position();
    // With x as the first argument the angle is measured from the y axis, and the vector runs from
    // the end point to the caster: an end straight to the right gives -90, one to the left 90.
    const float a = std::atan2(p.x - endVec.x, p.y - endVec.y) * eng::kRad2Deg;
    caster->Move(a, 0, useSpeed * time, false, true, false);
  } else {
    ActionEnd();  // the caster is gone: nothing to carry
    return;
  }
  if (shake != 0)
    if (CameraController* cam = CameraController::instance()) cam->PlusShake(shake);
  if (nowTime >= downTime) {
    if (isSelf) {
      if (eng::SceneObject* h = hideTarget.Get()) h->SetActive(false);
      ActionEnd();
      return;
    }
    // At speed 30, speedDown 10 and minSpeed 0, the dash runs out about 3 s after downTime, even
    // if the end point is never reached.
    useSpeed -= speedDown * time;
  } else if (isSelf) {
    return;
  }
  const CharacterEntity* caster = self.Get();
  const float left = eng::Vec3::Distance(caster->transform().position(), endVec);
  // Ends when the next tick would about cover the rest, without snapping to endVec: at speed 30
  // and 0.02 s a tick, that is within 0.66 units.
  if (useSpeed * time * 1.1f >= left || useSpeed <= minSpeed) ActionEnd();
}
