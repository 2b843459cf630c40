/*
 * Creates a character's controllers, identifies the player's character and releases AI casts on
 * destruction. The controllers are null until init runs, and OnDestroyed allows for that.
 */
#include "game/combat/entity_base.hpp"

#include "game/combat/ai_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/combat/shot_contoller.hpp"
#include "game/combat/state_controller.hpp"

// Defined here, where the controller types are complete, because the header only forward-declares
// them and unique_ptr needs the full type to delete.
EntityBase::EntityBase() = default;
EntityBase::~EntityBase() = default;

void EntityBase::OnDestroyed() {
  MonoUpdateBase::OnDestroyed();
  if (aiCtrl) aiCtrl->ReleaseCasts();
}

bool EntityBase::isPlayer() const {
  // Without a player controller in the scene nobody is the player.
  PlayerController* pc = PlayerController::instance();
  if (!pc) return false;
  const CharacterEntity* player = pc->entity.Get();
  return player && static_cast<const EntityBase*>(player) == this;
}

void EntityBase::init(eng::SceneObject* obj) {
  if (!obj) {
    eng::LogError("EntityBase.init: no character object");
    return;
  }
  stateCtrl = std::make_unique<StateController>(obj);
  aiCtrl = std::make_unique<AIController>(obj);
  shotCtrl = std::make_unique<ShotContoller>(obj);
  rigidbodyCtrl = std::make_unique<RigidbodyCtrl>(obj);
  rigidbodyCtrl->lastStandPos = obj->transform.position();
}
