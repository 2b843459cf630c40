#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/config/configs.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/treasures/treasures_save_data.hpp"
#include "game/treasures/weighted_pick.hpp"
#include "game/windows/ui_mini_map.hpp"

namespace {

constexpr int kMaxRank = 5;
constexpr int kFallbackTreasure = 6001;

// How many entries a row of each type puts into the pool: within the allowed rows a dash row is
// five times as likely as a row of type 4 or 5.
int PoolEntries(int type) {
  switch (type) {
    case 0: return 3;
    case 1:
    case 2: return 4;
    case 3: return 5;
    default: return 1;
  }
}

// The rank drawn by the weights of the stage's rates; 0 when nothing is picked.
int RollRank(int stage) {
  stage = std::clamp(stage, 0, kMaxRank);
  auto row = Configs::treasuresRate.Item(stage);
  if (!row) {
    eng::LogError("TreasuresManager: no TreasuresRate row for stage " + std::to_string(stage) +
                  "; the treasure is rank 0");
    return 0;
  }
  std::vector<int> ranks;
  std::vector<float> weights;
  if (row->rates)
    for (std::size_t i = 0; i < row->rates->size(); ++i)
      if ((*row->rates)[i] != 0) {
        ranks.push_back(static_cast<int>(i));
        weights.push_back((*row->rates)[i]);
      }
  return WeightedPick(std::move(ranks), std::move(weights)).Pick().value_or(0);
}

// The "id" of the row at position `i` of the table's document; false when it cannot be read.
bool RowId(const JsonData& document, int i, int& id) {
  auto row = document.At(i);
  if (!row) return false;
  auto cell = row.Value().Member("id");
  if (!cell) return false;
  auto value = cell.Value().toInt();
  if (!value) return false;
  id = value.Value();
  return true;
}

bool FusionWorn(int id) {
  for (const auto& [slot, t] : TreasuresManager::treasureFusionDic())
    if (t && t->id == id) return true;
  return false;
}

}  // namespace

std::shared_ptr<TreasuresData> TreasuresManager::GetRandomItem(int stage, int targetLv) {
  const int rank = std::clamp(targetLv == -1 ? RollRank(stage) : targetLv, 0, kMaxRank);
  // The rows in the order they stand in the file, each as often as its type says.
  std::vector<int> pool;
  const JsonData document = Configs::treasures.jsonData();
  for (int i = 0; i < document.Count(); ++i) {
    int id = 0;
    if (!RowId(document, i, id) || FusionWorn(id)) continue;
    auto row = Configs::treasures.Item(id);
    if (!row || row->qua > rank) continue;
    pool.insert(pool.end(), static_cast<std::size_t>(PoolEntries(row->type)), id);
  }
  if (pool.empty()) pool.push_back(kFallbackTreasure);
  const int id = pool[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(pool.size())))];
  return TreasuresData::Create(id, rank);
}

eng::Transform* TreasuresManager::TreasuresRoot() {
  eng::SceneObject* battleObjects = eng::Scene::FindByName("BattleObjects");
  return battleObjects ? battleObjects->transform.Find("Treasures") : nullptr;
}

TreasuresEntity* TreasuresManager::CreateItem(const std::shared_ptr<TreasuresData>& treasuresData, eng::Vec3 pos,
                                              bool isEFT, bool isGoods) {
  const std::string what = "TreasuresManager: no pickup for treasure " +
                           (treasuresData ? std::to_string(treasuresData->id) : std::string("(none)"));
  eng::Transform* parent = TreasuresRoot();
  if (!parent) {
    eng::LogError(what + ": the scene has no \"BattleObjects/Treasures\"");
    return nullptr;
  }
  eng::SceneObject* o = ObjectPool::Instantiate("TreasuresPrefabEnity", parent->sceneObject());
  if (!o) {
    eng::LogError(what + ": the template \"TreasuresPrefabEnity\" cannot be made");
    return nullptr;
  }
  o->transform.SetPosition(pos);
  TreasuresEntity* item = o->Get<TreasuresEntity>();
  if (!item) {
    eng::LogError(what + ": the template \"TreasuresPrefabEnity\" has no TreasuresEntity");
    eng::DestroyNow(o);
    return nullptr;
  }
  item->init(treasuresData, ++TreasuresSaveData::body->uidCount, isGoods);
  // A pickup taken back from the pool may still carry the effect of its last appearance (put
  // away before it ended): it goes back, so no pickup ever shows two.
  std::vector<eng::SceneObject*> leftover;
  for (const auto& child : o->children())
    if (!child->IsDestroyed() && child->name.rfind("SEF_TreasuresShow_Rank0", 0) == 0) leftover.push_back(child.get());
  for (eng::SceneObject* effect : leftover) ObjectPool::Return(effect);
  // The appearance effect rides on the pickup, so it falls with it.
  if (isEFT)
    if (eng::SceneObject* effect = ObjectPool::Instantiate("SEF_TreasuresShow_Rank0", o))
      effect->transform.SetPosition(pos);
  if (auto* m = UI_MiniMap::instance()) m->UpIcon();
  return item;
}

void TreasuresManager::RemoveTreasuresEntity(int uid) {
  // Markers are TreasuresEntity too, never set up as pickups: only pickups are matched.
  for (TreasuresEntity* item : eng::Scene::FindAll<TreasuresEntity>())
    if (item->isInit && item->uid == uid) {
      item->Destroy();
      break;
    }
  if (auto* m = UI_MiniMap::instance()) m->UpIcon();
}
