#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/particles/particle_emitter.hpp"

/// A relay on an effect: for `useTime` seconds after each enabling it passes the points where
/// its particles touched something to `action`, and the objects entering its trigger colliders
/// to `hitAction`. Other code wires the two routines (skill steps, treasure hit actions, the
/// jump and animation-event effects); a relay with nothing wired reports nothing. A pooled
/// effect opens the window again each time it is taken.
class ParticleCollisionEevent : public eng::Component {
 public:
  /// Receives each particle contact point.
  std::function<void(eng::Vec3)> action;
  /// Receives the object of each trigger contact.
  std::function<void(eng::SceneObject*)> hitAction;
  /// Seconds after enabling during which the relay reports.
  float useTime = 0.2f;
  /// The particle system on the same object (found at creation; may be none).
  eng::Ref<eng::ParticleEmitter> part;
  std::vector<eng::ParticleCollisionEvent> collisionEvents;
  /// Seconds since the last enabling.
  float nowTime = 0;

  /// A trigger contact: `hitAction(other)` while the window is open.
  void Hit(eng::SceneObject* other);

  void OnCreate() override;
  void OnEnabled() override { nowTime = 0; }
  void OnFrame() override;
  void OnTriggerBegin(eng::Collider& other) override;
  void OnParticleHit(eng::SceneObject& other) override;
};
