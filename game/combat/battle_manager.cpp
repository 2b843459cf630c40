#include "game/combat/battle_manager.hpp"

#include "game/combat/character_entity.hpp"

void BattleManager::init() { ++initCount; }

CharacterEntity* BattleManager::GetCharacterByUid(int uid) {
  for (auto& r : entityList)
    if (CharacterEntity* c = r.Get(); c && c->entityData && c->entityData->uid == uid) return c;
  return nullptr;
}
