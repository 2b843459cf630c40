#pragma once
#include <memory>

#include "game/combat/entity_data.hpp"
#include "game/framework/mono_update_base.hpp"

class StateController;
class AIController;
class ShotContoller;

/// Base of every fighting character: owns its controllers and its per-battle data.
class EntityBase : public MonoUpdateBase<EntityBase> {
 public:
  class RigidbodyCtrl;

  EntityBase();
  ~EntityBase() override;

  std::unique_ptr<StateController> stateCtrl;
  std::unique_ptr<AIController> aiCtrl;
  std::unique_ptr<ShotContoller> shotCtrl;
  std::shared_ptr<EntityData> entityData;
  std::unique_ptr<RigidbodyCtrl> rigidbodyCtrl;

  /// True when this is the player controller's character.
  bool isPlayer() const;
  /// Makes the controllers, in order: state, AI, shots, physics.
  void init(eng::SceneObject* obj);
  /// A monster that goes gives back its share of the pool's reserves.
  void OnDestroyed() override;
};
