/*
 * Blends from the angles recorded at init by total elapsed time, so each tick is worked out afresh
 * and rounding does not build up.
 */
#include "game/skills/action_rotation_fade.hpp"

#include <algorithm>

#include "game/skills/step_timing.hpp"

void ActionRotationFade::init(CharacterEntity*, std::shared_ptr<SkillBase>, const ActionTargets&, float) {
  selfObj = sceneObject();
  oldRot = transform().localEulerAngles();
  nowTime = 0;
}

void ActionRotationFade::UpTime(float time, int) {
  nowTime += time;
  const float t = StepProgress(nowTime, needTime);
  // Halfway, a turn from 350 to 10 stands at 350 - 340 * 0.5 = 180.
  if (eng::SceneObject* o = selfObj.Get()) o->transform.SetLocalEulerAngles(oldRot + (rot - oldRot) * t);
  if (nowTime >= needTime) ActionEnd();
}
