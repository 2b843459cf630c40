#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/particles/particle_emitter.hpp"

/// On a particle system: makes the impact effects `EffectsOnCollision` where its particles hit
/// something, reports each point (offset along the surface normal) to `action`, and gives its
/// object back to the pool `DestroyTimeDelay` + 0.5 s after its first collision. The return is
/// scheduled once per enabling, also when `isFastOnly` cuts a collision short.
class ParticleCollisionInstance : public eng::Component {
 public:
  /// Impact effect templates, taken from the pool and given back after the delay.
  std::vector<std::string> EffectsOnCollision;
  float DestroyTimeDelay = 5;
  bool UseWorldSpacePosition = false;  // false: impact effects become children of this object
  float Offset = 0;
  eng::Vec3 rotationOffset;
  bool useOnlyRotationOffset = true;
  bool UseFirePointRotation = false;
  bool DestoyMainEffect = true;
  std::function<void(eng::Vec3)> action;
  bool isFastOnly = false;  // only the first impact effect after enabling is made
  int createCount = 0;
  eng::Ref<eng::ParticleEmitter> part;
  std::vector<eng::ParticleCollisionEvent> collisionEvents;

  void OnCreate() override;
  void OnEnabled() override;
  void OnParticleHit(eng::SceneObject& other) override;

 private:
  void ScheduleOwnReturn();
  /// Once per caster object, the step after it is made (or at its first hit, if sooner): room in
  /// the pool for its impact effects.
  void ReserveEffects();
  void OnDestroyed() override;
  bool effectsReserved_ = false;
  int effectsShare_ = 0;    // per effect kind, given back when this caster goes
  int effectsAskedAt_ = 0;  // ObjectPool::clears then
  bool returnScheduled_ = false;
};
