#pragma once
#include "engine/core/handle.hpp"
#include "game/framework/instance_base.hpp"

class CharacterEntity;

/// The player's controller. Thin until the player controller is built: it names the player's
/// character and keeps the out-of-combat timer.
class PlayerController : public InstanceBase<PlayerController> {
 public:
  eng::Ref<CharacterEntity> entity;
  float battleTime = 0;
};
