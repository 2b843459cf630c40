/*
 * init looks the child up once and keeps a handle, Play switches it and UpTime advances.
 */
#include "game/skills/action_hide_object.hpp"

#include "engine/core/scene_object.hpp"

void ActionHideObject::init(CharacterEntity*, std::shared_ptr<SkillBase>, const ActionTargets&, float) {
  eng::SceneObject* root = isParent ? sceneObject()->parent() : sceneObject();
  eng::Transform* found = root ? root->transform.Find(target) : nullptr;
  // A missing parent or an unmatched path leaves the handle empty; Play then changes nothing.
  target_Body = found ? found->sceneObject() : nullptr;
}

void ActionHideObject::Play() {
  if (eng::SceneObject* o = target_Body.Get()) o->SetActive(!isHide);
}

void ActionHideObject::UpTime(float, int) {
  if (!_isBreak) ActionEnd();
}
