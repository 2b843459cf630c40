/*
 * Forwards particle and trigger contacts to the wired callbacks while nowTime is below useTime.
 * OnFrame advances nowTime and enabling resets it, so both kinds of contact share one window.
 */
#include "game/skills/particle_collision_eevent.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"

void ParticleCollisionEevent::OnCreate() { part = sceneObject()->Get<eng::ParticleEmitter>(); }

void ParticleCollisionEevent::OnFrame() { nowTime += eng::Clock::frameDelta; }

void ParticleCollisionEevent::Hit(eng::SceneObject* other) {
  if (nowTime < useTime && hitAction && other) hitAction(other);
}

void ParticleCollisionEevent::OnTriggerBegin(eng::Collider& other) { Hit(other.sceneObject()); }

void ParticleCollisionEevent::OnParticleHit(eng::SceneObject& other) {
  if (!(nowTime < useTime)) return;
  eng::ParticleEmitter* p = part.Get();
  if (!p) return;
  // The vector is a reused buffer: it is emptied first so that contacts of an earlier object are
  // not reported again.
  collisionEvents.clear();
  p->GetCollisionEvents(other, collisionEvents);
  // A copy of the routine: it may rewire the relay while it runs.
  const auto report = action;
  if (!report) return;
  for (const eng::ParticleCollisionEvent& e : collisionEvents) report(e.intersection);
}
