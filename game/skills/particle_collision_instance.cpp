#include "game/skills/particle_collision_instance.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/step_support.hpp"

namespace {

// The rotation that looks from `from` toward `to`; none when they meet.
eng::Quat Facing(eng::Vec3 from, eng::Vec3 to) {
  const eng::Vec3 d = to - from;
  return d.SqrLength() > 1e-10f ? eng::Quat::LookRotation(d) : eng::Quat::Identity();
}

// A spark crosses a character's triggers (body, feet, weapon, the character itself) before it
// leaves, and each crossing makes an impact effect.
constexpr int kHitsPerParticle = 4;
constexpr int kMostEventsKept = 64;
constexpr std::size_t kChildRoomMargin = 16;  // room made at once for one object's events

// The most particles one cycle of `p` puts out: its bursts and its rate over one cycle, within
// its cap, and every cycle again for a looping one while the first cycle's particles still live.
int MostParticles(const eng::ParticleEmitter& p) {
  float n = 0;
  for (const eng::ParticleBurst& b : p.bursts)
    n += static_cast<float>(std::max(b.minCount, b.maxCount)) * static_cast<float>(std::max(b.cycles, 1));
  if (std::isfinite(p.rateOverTime) && p.rateOverTime > 0) n += p.rateOverTime * std::max(p.duration, 0.05f);
  if (!std::isfinite(n)) return p.maxParticles;
  return std::clamp(static_cast<int>(std::ceil(n)), 0, std::max(p.maxParticles, 0));
}

}  // namespace

void ParticleCollisionInstance::ReserveEffects() {
  // Once per caster object: the pool then holds idle effects for every caster there is, all
  // hitting at once, and a warm fight takes them without building any.
  if (effectsReserved_) return;
  effectsReserved_ = true;
  const eng::ParticleEmitter* p = part.Get();
  if (!p) return;
  const int share = MostParticles(*p) * kHitsPerParticle;
  if (share <= 0) return;
  for (const std::string& name : EffectsOnCollision) ObjectPool::ReserveMore(name, share);
  effectsShare_ = share;
  effectsAskedAt_ = ObjectPool::clears;
  // Effects made children of this object: its child list has room for them at once, with ample
  // margin (a spark through a crowd stacked on one spot crosses dozens of triggers, and room is
  // one pointer each).
  if (!UseWorldSpacePosition)
    if (eng::SceneObject* o = sceneObject()) {
      auto& children = o->ChildrenInternal();
      eng::KeepRoom(children,
                    children.size() + static_cast<std::size_t>(share) * kChildRoomMargin * EffectsOnCollision.size());
    }
}

void ParticleCollisionInstance::OnDestroyed() {
  // A caster destroyed with its monster leaves the reserve to the casters still there.
  for (const std::string& name : EffectsOnCollision) ObjectPool::ReleaseMore(name, effectsShare_, effectsAskedAt_);
  effectsShare_ = 0;
}

void ParticleCollisionInstance::OnCreate() {
  part = sceneObject()->Get<eng::ParticleEmitter>();
  if (const eng::ParticleEmitter* p = part.Get())
    collisionEvents.reserve(static_cast<std::size_t>(std::clamp(p->collision.maxEventsPerObject, 0, kMostEventsKept)));
  // Made while a stage sets up its casters (or when a fight first needs one more): its impact
  // effects are made at the next step, outside the hooks of the spawn that made it.
  GameManager::AddAction([self = eng::Ref<ParticleCollisionInstance>(this)] {
    if (ParticleCollisionInstance* c = self.Get()) c->ReserveEffects();
  });
}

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
  ReserveEffects();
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
