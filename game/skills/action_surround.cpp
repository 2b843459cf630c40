/*
 * Moves the step's own object around a centre by keeping angles, a distance and a closing speed,
 * and rebuilding the position from them. Init sets the starting values and can place the object at
 * once. Play passes the step over when placing was all that was wanted or no centre was found.
 * Otherwise the ticks run the same Orbit routine, now allowed to end the step.
 */
#include "game/skills/action_surround.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/random.hpp"
#include "game/framework/my_mathf.hpp"
#include "game/skills/step_support.hpp"

void ActionSurround::init(CharacterEntity*, std::shared_ptr<SkillBase>, const ActionTargets& _targets, float) {
  const float n = static_cast<float>(count);
  // A set flag adds plusDeg once, a clear one multiplies it by the instance number: 120 degrees
  // with count 2 gives 240, which spreads instances around the circle.
  const eng::Vec3 plus{plusX ? plusDeg.x : plusDeg.x * n, plusY ? plusDeg.y : plusDeg.y * n,
                       plusZ ? plusDeg.z : plusDeg.z * n};
  nowDeg = startDeg + plus;
  nowDeg += {eng::Random::Range(randomMin.x, randomMax.x), eng::Random::Range(randomMin.y, randomMax.y),
             eng::Random::Range(randomMin.z, randomMax.z)};
  noCentre_ = false;
  if (isSelf) {
    target_Body = transform().position();
  } else {
    target = _targets.empty() ? nullptr : _targets.front().Get();
    if (eng::SceneObject* t = target.Get()) {
      target_Body = t->transform.position();
    } else {
      noCentre_ = true;
      step_support::LogContentError(*this, "no target to circle; the step is skipped");
    }
  }
  nowDistance = startDistance;
  nowSpeed = speed;
  if (isInit && !noCentre_) {
    // Orbit returns early while isMove is false, so the flag is forced on for the placing and then
    // restored.
    const bool editorMove = isMove;
    isMove = true;
    // Placing only: an orbit that starts at radius 0 advances at its first real tick.
    Orbit(1.0f / 60.0f, false);
    isMove = editorMove;
  }
}

void ActionSurround::Play() {
  if (isJustIint || noCentre_) ActionEnd();
}

void ActionSurround::UpTime(float time, int) {
  // Play has already ended the step in this case, so it must not be ended again here.
  if (noCentre_) return;
  Orbit(time, true);
}

void ActionSurround::Orbit(float time, bool mayAdvance) {
  if (!isMove) {
    if (mayAdvance && !_isBreak) ActionEnd();
    return;
  }
  eng::Transform& me = transform();
  if (isSelf) {
    target_Body = me.position();
  } else if (eng::SceneObject* t = target.Get()) {
    // Read anew on each tick, so the orbit follows a moving target.
    target_Body = t->transform.position();
  }  // a centre gone mid-orbit keeps its last place
  if (time == 0) time = eng::Clock::frameDelta;
  // The speed grows before it is used: speed 2 and plusSpeed 1 over a 0.5 second tick give 2.5,
  // and the radius shrinks by 1.25.
  nowSpeed += time * plusSpeed;
  if (!_isBreak) nowDistance -= time * nowSpeed;
  const eng::Vec3 pos = target_Body + eng::Quat::Euler(nowDeg) * eng::Vec3{0, 0, nowDistance};
  me.SetPosition(pos);
  // With isDownStopRot the angles and the facing freeze while the radius closes, and turn only
  // under _isBreak.
  if (!(isDownStopRot && !_isBreak)) {
    // The turn follows the closing speed, so it quickens with plusSpeed even while _isBreak holds
    // the radius.
    nowDeg -= minusDeg * (plusDegSpeed * nowSpeed * time);
    me.SetRotation(MyMathf::GetQuaternion(target_Body, pos));
  }
  if (mayAdvance && nowDistance <= 0 && !_isBreak) ActionEnd();
}
