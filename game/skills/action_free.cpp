/*
 * All the work is done in init; UpTime only hands control on.
 */
#include "game/skills/action_free.hpp"

#include "engine/core/scene_object.hpp"
#include "game/skills/step_support.hpp"

void ActionFree::init(CharacterEntity*, std::shared_ptr<SkillBase>, const ActionTargets&, float) {
  eng::Transform& me = transform();
  eng::Transform* parent = me.parent();
  if (!parent) {
    // Nothing to detach from; the object stays where it is.
    step_support::LogContentError(*this, "its object has no parent to leave");
    return;
  }
  // The angles are set while still attached, so KeepWorld preserves them on top of the parent's
  // turn: a parent at 30 degrees about z, itself unparented, leaves the object at 60 with rot
  // zero.
  me.SetLocalEulerAngles(parent->localEulerAngles() + rot);
  me.SetParent(static_cast<eng::Transform*>(nullptr), eng::ParentMode::KeepWorld);
}

void ActionFree::UpTime(float, int) {
  if (!_isBreak) ActionEnd();
}
