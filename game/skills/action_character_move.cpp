/*
 * Carries one scene object along a path fixed at init, so a body that turns later still heads for
 * the same end point. Play may point the camera at it, and UpTime derives each position from the
 * frame number, not from elapsed time. UpTime leaves through Finish, which gives the camera back
 * before the step advances.
 */
#include "game/skills/action_character_move.hpp"

#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/skills/step_support.hpp"

void ActionCharacterMove::init(CharacterEntity* _self, std::shared_ptr<SkillBase>, const ActionTargets& _targets,
                               float) {
  ReleaseCamera();
  eng::SceneObject* b = nullptr;
  if (isSlef) {
    b = _self ? _self->sceneObject() : nullptr;
  } else if (!_targets.empty()) {
    b = _targets.front().Get();
  }
  body = b;
  if (!b) {
    step_support::LogContentError(*this, isSlef ? "no caster to move" : "no target to move; the step is skipped");
    return;
  }
  startVec = b->transform.position();
  const eng::Quat r = b->transform.rotation();
  // Facing is the x scale's sign, not a rotation: mirror the offsets with it.
  const float facing = b->transform.lossyScale().x < 0 ? -1.0f : 1.0f;
  const eng::Vec3 offset{(endPoint.x + plusPoint.x) * facing, endPoint.y + plusPoint.y, endPoint.z + plusPoint.z};
  endVec = startVec + r * offset;
}

void ActionCharacterMove::Play() {
  if (!body.Get()) {
    ActionEnd();
    return;
  }
  if (isCamera)
    if (CameraController* cam = CameraController::instance()) {
      cam->SetTarget(body.Get());
      holdsCamera_ = true;
    }
}

void ActionCharacterMove::UpTime(float, int frameCount) {
  eng::SceneObject* b = body.Get();
  if (!b) {
    // The moved character is gone: nothing left to carry.
    Finish();
    return;
  }
  // Equal frames would divide by zero below, so the body jumps straight to the end.
  if (endFrame == startFrame) {
    b->transform.SetPosition(endVec);
    Finish();
    return;
  }
  const float t =
      std::clamp(static_cast<float>(frameCount - startFrame) / static_cast<float>(endFrame - startFrame), 0.0f, 1.0f);
  // With frames 10 to 20, frame 15 gives t 0.5; the height builds on the end height from the first
  // tick, not on the start height.
  const eng::Vec3 p = eng::Vec3::Lerp(startVec, endVec, t);
  b->transform.SetPosition({p.x, endVec.y + plusY * curve.Evaluate(t), p.z});
  if (frameCount >= endFrame) {
    b->transform.SetPosition(endVec);
    Finish();
  }
}

void ActionCharacterMove::Finish() {
  ReleaseCamera();
  ActionEnd();
}

void ActionCharacterMove::ReleaseCamera() {
  // Init, Finish and OnDisabled all come here, so the flag keeps a step that never took the camera
  // from moving it.
  if (!holdsCamera_) return;
  holdsCamera_ = false;
  if (CameraController* cam = CameraController::instance()) cam->SetTarget(BattleManager::PlayerObject());
}
