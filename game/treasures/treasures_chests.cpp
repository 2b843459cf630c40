// Chests holding a treasure, placed in the stage.
#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/treasures/treasures_save_data.hpp"
#include "game/windows/ui_mini_map.hpp"

ChestEntity* TreasuresManager::CreateChest(const std::shared_ptr<TreasuresData>& treasuresData, eng::Vec3 pos,
                                           float time) {
  if (!treasuresData) {
    eng::LogError("TreasuresManager: a chest without a treasure is not placed");
    return nullptr;
  }
  // Ranks 0 and 1 take the small chest, 2 and 3 the middle one, 4 and 5 the large one; a rank
  // outside 0 to 5 takes the nearest size there is.
  const int rank = std::clamp(treasuresData->lv, 0, 5);
  const std::string name = "Chest_" + std::to_string((rank + 2) / 2);
  eng::Transform* parent = TreasuresRoot();
  eng::SceneObject* o = ObjectPool::Instantiate(name, parent ? parent->sceneObject() : nullptr);
  if (!o) return nullptr;  // the pool logged the missing template
  o->transform.SetPosition(pos);
  auto* chest = o->Get<ChestEntity>();
  if (!chest) {
    eng::LogError("TreasuresManager: the template \"" + name + "\" has no ChestEntity");
    ObjectPool::Return(o);
    return nullptr;
  }
  chest->init(treasuresData, ++TreasuresSaveData::body->chestUidCount, time);
  if (UI_MiniMap* map = UI_MiniMap::instance()) map->UpIcon();
  return chest;
}
