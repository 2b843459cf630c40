#include "game/levels/frozen_monster_event_box.hpp"

#include "game/combat/character_entity.hpp"

void FrozenMonsterEventBox::init(CharacterEntity* self) {
  monster = self;
  isTriggered = false;
}
