/*
 * Ties a collider's life to the physics world and numbers colliders in creation order, starting at
 * 1.
 */
#include "engine/physics/collider.hpp"

#include "engine/physics/physics_world.hpp"

namespace eng {
namespace {
std::uint64_t nextSerial = 1;
}

Collider::Collider() { state_.serial = nextSerial++; }

Collider::~Collider() {
  if (PhysicsWorld::Exists()) PhysicsWorld::Get().Forget(*this);
}

void Collider::MarkShapeChanged() {
  if (state_.registered) PhysicsWorld::Get().MarkDirty(*this);
}

void Collider::OnEnabled() {
  // Events stamped with the earlier epoch no longer match this collider.
  ++state_.liveEpoch;
  PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisabled() { PhysicsWorld::Get().RemoveCollider(*this); }

}  // namespace eng
