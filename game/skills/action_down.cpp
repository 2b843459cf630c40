/*
 * init detaches the object, places it around the caster, picks one target at random and turns
 * towards it; UpTime then pulls the object in with a growing blend factor. The target is followed
 * live, so a moving one is still met.
 */
#include "game/skills/action_down.hpp"

#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/skills/step_support.hpp"

void ActionDown::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                      float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  eng::SceneObject* o = sceneObject();
  o->transform.SetParent(static_cast<eng::SceneObject*>(nullptr), eng::ParentMode::KeepWorld);
  const float a = eng::Random::Range(minDeg, maxDeg);
  const float d = distance + eng::Random::Range(minRng, maxRng);
  const eng::Vec3 from = _self ? _self->transform().position() : o->transform.position();
  const float r = a * eng::kDeg2Rad;
  // The angle turns about the y axis from +z: 0 degrees puts the object d units along z, 90
  // degrees along x.
  o->transform.SetPosition(from + pos + eng::Vec3{d * std::sin(r), 0, d * std::cos(r)});
  target = _targets.empty()
               ? nullptr
               : _targets[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(_targets.size())))].Get();
  v = 0;
  if (const eng::SceneObject* t = target.Get()) {
    const eng::Vec3 forward = t->transform.position() - o->transform.position();
    // A zero vector has no direction to look along, so the rotation is then kept.
    if (forward.SqrLength() > 0) o->transform.SetRotation(eng::Quat::LookRotation(forward));
  }
}

void ActionDown::UpTime(float, int) {
  if (_isBreak) return;
  const eng::SceneObject* t = target.Get();
  if (!t) {
    // Logged here, not at init: a target-finding step may hand the target over after init.
    step_support::LogContentError(*this, "no target to drop onto");
    ActionEnd();
    return;
  }
  v += speed * eng::Clock::frameDelta;
  eng::Transform& me = sceneObject()->transform;
  // The blend starts from the current position, so the approach speeds up. With speed 10 and 0.02
  // s frames v runs 0.2, 0.4, 0.6 and the distance left to a still target falls to 80, 48 and 19
  // percent.
  me.SetPosition(eng::Vec3::Lerp(me.position(), t->transform.position(), v));
  if (v >= 1) ActionEnd();
}
