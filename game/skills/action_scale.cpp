/*
 * Resets the scale and the clock when prepared, then closes the gap to the goal on each tick until
 * the time is up.
 */
#include "game/skills/action_scale.hpp"

#include "game/skills/step_timing.hpp"

void ActionScale::init(CharacterEntity*, std::shared_ptr<SkillBase>, const ActionTargets&, float) {
  if (!targetTrans.Get()) targetTrans = sceneObject();
  nowTime = 0;
  targetTrans.Get()->transform.SetLocalScale(start);
}

void ActionScale::Play() {
  sceneObject()->SetActive(true);
  // Set again because init ran before the earlier steps played, and they may have changed the
  // scale since.
  if (eng::SceneObject* o = targetTrans.Get()) o->transform.SetLocalScale(start);
}

void ActionScale::UpTime(float time, int) {
  nowTime += time;
  // The blend starts from the current scale, not from `start`: going from 1 to 2, ticks at
  // progress 0.25 and 0.5 give 1.25 and then 1.625.
  if (eng::SceneObject* o = targetTrans.Get())
    o->transform.SetLocalScale(eng::Vec3::Lerp(o->transform.localScale, target, StepProgress(nowTime, needTime)));
  if (nowTime >= needTime) ActionEnd();
}
