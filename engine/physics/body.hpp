#pragma once
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

class b2Body;

namespace eng {

/// A 2D rigid body. Always dynamic, so its colliders see static triggers; a body the game
/// places itself is one with gravity scale 0. Colliders on this object and on descendants
/// without a body of their own move with it. Each fixed step the physics world moves the body
/// to its transform when the game wrote one, steps, then writes the result back (z is kept).
class Body : public Component {
 public:
  ~Body() override;

  /// Multiplies world gravity; read before every step.
  float gravityScale = 1;
  /// Total mass in kilograms, spread over the colliders by their densities.
  float mass = 1;
  float linearDamping = 0;
  float angularDamping = 0.05f;
  /// A frozen position ignores gravity and pushes; transform writes still move the body.
  bool freezePosition = false;
  bool freezeRotation = false;
  /// Off takes the body and its colliders out of the world: no contacts, no query hits.
  bool simulated = true;

  /// Linear velocity in units per second.
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  /// Angular velocity in degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Applies an impulse (kg·units/s) at the centre of mass; wakes the body.
  void AddImpulse(Vec2 impulse);
  /// Applies a force (newtons) at the centre of mass for the next step.
  void AddForce(Vec2 force);
  /// True when any collider of this body touches another collider (triggers included).
  bool IsTouchingAny() const;
  /// True when Box2D keeps any pair for this body, touching or not (pairs nobody hears are
  /// never made, so this tells which were).
  bool HasPairs() const;
  /// False once the body has come to rest and Box2D put it to sleep.
  bool IsAwake() const;
  void WakeUp();

  void OnEnabled() override;
  void OnDisabled() override;

  // Physics world internals.
  b2Body* B2Internal() const { return body_; }
  void SetB2Internal(b2Body* body) { body_ = body; }
  /// Position and angle the body had before the step, to tell transform writes from noise.
  Vec2 syncedPosition;
  float syncedAngle = 0;  // radians
  /// The `mass` last given to Box2D; the sync reapplies it when the field changes.
  float appliedMass = -1;
  /// World rotation and scale of the body's object, taken once per collider sync for all the
  /// colliders that move with it rather than by a walk up the tree for each.
  Quat frameRotation;
  Vec3 frameScale{1, 1, 1};
  float frameAngle = 0;  // ProjectedAngle of frameRotation, worked out when that changes
  /// Box2D's pose of the body when the last step it was in tested its contacts.
  Vec2 stepOrigin;
  float stepAngle = 0;
  std::uint64_t stepSerial = 0;  // steps the world had taken after that one; 0 before any

 private:
  b2Body* body_ = nullptr;
  // Kept while the body is out of the world, applied when it enters.
  Vec2 velocity_;
  float angularVelocity_ = 0;
};

}  // namespace eng
