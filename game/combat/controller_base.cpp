/*
 * Binds a controller to a character object; null clears both references.
 */
#include "game/combat/controller_base.hpp"

#include "game/combat/character_entity.hpp"

void ControllerBase::init(eng::SceneObject* obj) {
  gameObject_ = obj;
  entity_ = obj ? obj->Get<CharacterEntity>() : nullptr;
}
