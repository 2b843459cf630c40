/*
 * Destroys the first treasure entity in the scene that carries a given uid, after hiding the item
 * tips window if there is one. An unknown uid changes nothing.
 */
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/ui_item_tips.hpp"

void TreasuresManager::RemoveTreasuresEntity(int uid) {
  for (TreasuresEntity* entity : eng::Scene::FindAll<TreasuresEntity>()) {
    if (entity->uid != uid) continue;
    if (UI_ItemTips* tips = UI_ItemTips::instance()) tips->Hide();
    eng::DestroyNow(entity->sceneObject());
    return;
  }
}
