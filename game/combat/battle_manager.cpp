#include "game/combat/battle_manager.hpp"

#include "game/combat/character_entity.hpp"
#include "game/windows/ui_game_input.hpp"

void BattleManager::init() {
  ++initCount;
  // The stage is ready: the touch controls show the battle buttons.
  if (UI_GameInput* panel = UI_GameInput::instance()) panel->ChangeType(0);
}

CharacterEntity* BattleManager::GetCharacterByUid(int uid) {
  for (auto& r : entityList)
    if (CharacterEntity* c = r.Get(); c && c->entityData && c->entityData->uid == uid) return c;
  return nullptr;
}
