/*
 * Builds an object's path for log texts by walking up from the owner and prepending each parent's
 * name.
 */
#include "engine/anim/animated_component.hpp"

#include "engine/core/scene_object.hpp"

namespace eng {

std::string AnimatedComponent::ObjectPathForLog() const {
  std::string path;
  for (const SceneObject* o = sceneObject(); o; o = o->parent()) path = path.empty() ? o->name : o->name + "/" + path;
  return path;
}

}  // namespace eng
