#include "game/skills/particle_collision_instance.hpp"

#include "engine/core/scene_object.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/step_support.hpp"

namespace {

// The rotation that looks from `from` toward `to`; none when they meet.
eng::Quat Facing(eng::Vec3 from, eng::Vec3 to) {
  const eng::Vec3 d = to - from;
  return d.SqrLength() > 1e-10f ? eng::Quat::LookRotation(d) : eng::Quat::Identity();
}

}  // namespace

void ParticleCollisionInstance::OnCreate() { part = sceneObject()->Get<eng::ParticleEmitter>(); }

void ParticleCollisionInstance::OnEnabled() {
  createCount = 0;
  returnScheduled_ = false;
}

void ParticleCollisionInstance::ScheduleOwnReturn() {
  if (!DestoyMainEffect || returnScheduled_) return;
  returnScheduled_ = true;
  step_support::ReturnToPoolLater(sceneObject(), DestroyTimeDelay + 0.5f);
}

void ParticleCollisionInstance::OnParticleHit(eng::SceneObject& other) {
  if (isFastOnly && createCount > 0) return;
  eng::ParticleEmitter* p = part.Get();
  if (!p) return;
  collisionEvents.clear();
  p->GetCollisionEvents(other, collisionEvents);
  const eng::Vec3 here = transform().position();
  // A copy: the routine may rewire this component while it runs.
  const auto report = action;
  for (const eng::ParticleCollisionEvent& e : collisionEvents) {
    const eng::Vec3 at = e.intersection + e.normal * Offset;
    for (const std::string& name : EffectsOnCollision) {
      if (isFastOnly && createCount > 0) {
        // Cut short after the first effect; the object still goes back once.
        ScheduleOwnReturn();
        return;
      }
      eng::SceneObject* eft = ObjectPool::Instantiate(name, UseWorldSpacePosition ? nullptr : sceneObject());
      if (!eft) continue;  // the pool logged the missing template
      eft->transform.SetPosition(at);
      if (UseFirePointRotation) {
        eft->transform.SetRotation(Facing(at, here));
      } else if (rotationOffset != eng::Vec3{} && useOnlyRotationOffset) {
        eft->transform.SetRotation(eng::Quat::Euler(rotationOffset));
      } else {
        eft->transform.SetRotation(Facing(at, e.intersection + e.normal) * eng::Quat::Euler(rotationOffset));
      }
      step_support::ReturnToPoolLater(eft, DestroyTimeDelay + 0.5f);
      ++createCount;
    }
    if (report) report(at);
  }
  ScheduleOwnReturn();
}
