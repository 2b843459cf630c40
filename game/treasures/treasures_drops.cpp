#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/treasures/treasures_save_data.hpp"
#include "game/windows/ui_mini_map.hpp"

std::shared_ptr<TreasuresData> TreasuresManager::GetRandomItem(int stage, int targetLv) {
  randomItemStages.push_back(stage);
  randomItemLevels.push_back(targetLv);
  return std::make_shared<TreasuresData>(6001, targetLv < 0 ? 0 : std::min(targetLv, 5));
}

namespace {

// The pool object `name` under "BattleObjects/Treasures" at `pos`, or null.
eng::SceneObject* PlaceTreasureObject(const std::string& name, eng::Vec3 pos) {
  eng::SceneObject* battleObjects = eng::Scene::FindByName("BattleObjects");
  eng::Transform* parent = battleObjects ? battleObjects->transform.Find("Treasures") : nullptr;
  eng::SceneObject* o = ObjectPool::Instantiate(name, parent ? parent->sceneObject() : nullptr);
  if (o) o->transform.SetPosition(pos);
  return o;
}

}  // namespace

TreasuresEntity* TreasuresManager::CreateItem(const std::shared_ptr<TreasuresData>& treasuresData, eng::Vec3 pos,
                                              bool isEFT, bool isGoods) {
  items.push_back({treasuresData, pos, isEFT});
  TreasuresEntity* item = nullptr;
  if (eng::SceneObject* o = PlaceTreasureObject("TreasuresPrefabEnity", pos)) {
    item = o->Get<TreasuresEntity>();
    if (item)
      item->init(treasuresData, ++TreasuresSaveData::body->uidCount, isGoods);
    else
      eng::LogError("TreasuresManager: the template \"TreasuresPrefabEnity\" has no TreasuresEntity");
  }
  if (isEFT) PlaceTreasureObject("SEF_TreasuresShow_Rank0", pos);
  if (auto* m = UI_MiniMap::instance()) m->UpIcon();
  return item;
}
