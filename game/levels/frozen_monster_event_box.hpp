#pragma once
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class CharacterEntity;

/// A wake-up trigger box bound to a frozen monster; the player entering it wakes the monster.
class FrozenMonsterEventBox : public eng::Component {
 public:
  void init(CharacterEntity* self);
  eng::Ref<CharacterEntity> monster;
  bool isTriggered = false;
};
