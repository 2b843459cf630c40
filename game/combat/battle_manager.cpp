#include "game/combat/battle_manager.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"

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

void BattleManager::Remove(CharacterEntity* entity, bool isDestroy) {
  if (!entity) return;
  std::erase_if(entityList, [entity](const eng::Ref<CharacterEntity>& r) { return r.Get() == entity; });
  if (isDestroy)
    if (eng::SceneObject* obj = entity->sceneObject()) eng::DestroyNow(obj);
}
