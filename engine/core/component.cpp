/*
 * Keeps the shared totals of existing components correct as they are destroyed, and forwards
 * transform, name and routine calls to the owning object, the type registry and the scheduler.
 */
#include "engine/core/component.hpp"

#include <array>

#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

// Takes back what this component added: kindIs_ holds only bits whose test passed, so each set bit
// matches one earlier increment.
Component::~Component() {
  if (seenLive_) --KnownLiveInternal();
  for (unsigned kind = 0; kind < 64; ++kind)
    if (kindIs_ & (std::uint64_t{1} << kind)) --KnownOfKindInternal(kind);
}

std::size_t& Component::KnownOfKindInternal(unsigned kind) {
  static std::array<std::size_t, 64> known{};
  return known[kind];
}

std::size_t& Component::KnownLiveInternal() {
  static std::size_t known = 0;
  return known;
}

Transform& Component::transform() const { return owner_->transform; }

const std::string& Component::TypeName() const { return RegisteredTypeName(typeid(*this)); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !IsDestroyed() && owner_ && owner_->IsActiveInTree(); }

void Component::StartRoutine(Routine routine) { Routines::Start(this, std::move(routine)); }

void Component::StopAllRoutines() { Routines::StopAll(this); }

}  // namespace eng
