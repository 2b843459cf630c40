#include "engine/core/component.hpp"

#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform; }

const std::string& Component::TypeName() const { return RegisteredTypeName(typeid(*this)); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !IsDestroyed() && owner_ && owner_->IsActiveInTree(); }

void Component::StartRoutine(Routine routine) { Routines::Start(this, std::move(routine)); }

void Component::StopAllRoutines() { Routines::StopAll(this); }

}  // namespace eng
