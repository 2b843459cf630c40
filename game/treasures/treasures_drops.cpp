#include <algorithm>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/framework/object_pool.hpp"
#include "game/treasures/treasures_manager.hpp"

std::shared_ptr<TreasuresData> TreasuresManager::GetRandomItem(int stage, int targetLv) {
  randomItemStages.push_back(stage);
  randomItemLevels.push_back(targetLv);
  return std::make_shared<TreasuresData>(6001, targetLv < 0 ? 0 : std::min(targetLv, 5));
}

void TreasuresManager::CreateItem(const std::shared_ptr<TreasuresData>& treasuresData, eng::Vec3 pos, bool isEFT,
                                  bool) {
  items.push_back({treasuresData, pos, isEFT});
  if (!isEFT) return;
  eng::SceneObject* battleObjects = eng::Scene::FindByName("BattleObjects");
  eng::Transform* parent = battleObjects ? battleObjects->transform.Find("Treasures") : nullptr;
  if (eng::SceneObject* eft =
          ObjectPool::Instantiate("SEF_TreasuresShow_Rank0", parent ? parent->sceneObject() : nullptr))
    eft->transform.SetPosition(pos);
}

void TreasuresManager::CreateChest(const std::shared_ptr<TreasuresData>& treasuresData, eng::Vec3 pos, float) {
  chests.push_back({treasuresData, pos});
}
