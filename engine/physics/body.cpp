/*
 * Lets a rigid body be read and driven whether or not it has a Box2D body at the moment. While it
 * has one, the getters ask Box2D; otherwise they return the stored motion, which the setters also
 * update. Enabling adds the body to the physics world and disabling removes it.
 */
#include "engine/physics/body.hpp"

#include <cmath>

#include "engine/physics/physics_world.hpp"

namespace eng {

Body::~Body() {
  if (body_ && PhysicsWorld::Exists()) PhysicsWorld::Get().RemoveBody(*this);
}

Vec2 Body::velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Body::SetVelocity(Vec2 v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Body::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_; }

void Body::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Body::AddImpulse(Vec2 impulse) {
  if (!std::isfinite(impulse.x) || !std::isfinite(impulse.y)) return;
  if (body_) {
    body_->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
  } else if (mass > 0) {
    // With no Box2D body the impulse becomes stored velocity: 6 at mass 2 adds 3. A force has no
    // such fallback and is dropped.
    velocity_ += impulse / mass;
  }
}

void Body::AddForce(Vec2 force) {
  if (!std::isfinite(force.x) || !std::isfinite(force.y)) return;
  if (body_) body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

bool Body::IsTouchingAny() const {
  if (!body_) return false;
  // Box2D also lists pairs whose bounding boxes merely overlap, so each contact is asked whether
  // it really touches.
  for (const b2ContactEdge* e = body_->GetContactList(); e; e = e->next)
    if (e->contact->IsTouching()) return true;
  // Trigger pairs nobody hears are never made: they count too.
  return PhysicsWorld::Get().TouchesSkippedPair(*this);
}

bool Body::HasPairs() const { return body_ && body_->GetContactList() != nullptr; }

bool Body::IsAwake() const { return body_ && body_->IsAwake(); }

void Body::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Body::OnEnabled() { PhysicsWorld::Get().AddBody(*this); }

void Body::OnDisabled() {
  // Keep the motion for when the body comes back.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  // Comes last, because both getters above need the Box2D body to read the current motion.
  PhysicsWorld::Get().RemoveBody(*this);
}

}  // namespace eng
