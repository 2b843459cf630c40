#include "game/combat/entity_sensor.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"

namespace {

eng::Name TagOf(const eng::Collider& c) {
  const eng::SceneObject* o = c.sceneObject();
  return o ? o->tag : eng::Name();
}

}  // namespace

void EntitySensor::OnTriggerBegin(eng::Collider& other) {
  const eng::Name tag = TagOf(other);
  for (const auto& t : tags)
    if (t == tag) ++count_;
}

void EntitySensor::OnTriggerStay(eng::Collider& other) {
  if (!isOnStay) return;
  const eng::Name tag = TagOf(other);
  if (std::find(tags.begin(), tags.end(), tag) != tags.end()) count_ = 1;
}

void EntitySensor::OnTriggerEnd(eng::Collider& other) {
  // An exit whose enter was never counted (the sensor was re-enabled over a contact) must not
  // push the count below zero, or the next real contact would read as no contact.
  const eng::Name tag = TagOf(other);
  for (const auto& t : tags)
    if (t == tag && count_ > 0) --count_;
}
