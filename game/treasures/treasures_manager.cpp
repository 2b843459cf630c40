/*
 * Answers the manager's calls mostly by recording them: triggers, placed items and chests go into
 * lists, and rebuilds only raise counters. The worn treasures are kept for real in the slot save,
 * so Add, GetTreasuresData and init work together on one map. Results that would need a roll or a
 * running cooldown come from fixed values or from lists filled beforehand.
 */
#include "game/treasures/treasures_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/save/treasures_save_data.hpp"

// Only the total is kept; no cooldown runs down here.
void TreasuresManager::UpTime(float time) { upTimeTotal += time; }

float TreasuresManager::GetHitDMG(float dmg, DamageType, CharacterEntity*, int) { return dmg; }

void TreasuresManager::RunTrigger(TreasuresData::TriggerType triggerType, eng::SceneObject*,
                                  const std::vector<CharacterEntity*>&) {
  // Every trigger is recorded in call order, without filtering; the bullet and the targets are not
  // kept.
  triggers.push_back(triggerType);
}

bool TreasuresManager::GetHitActData(int id, std::shared_ptr<HitActionData>& data) {
  // Readiness depends only on this list, so an id stays ready until it is taken out, whatever is
  // done to the returned record.
  if (std::find(readyHitActions.begin(), readyHitActions.end(), id) == readyHitActions.end()) {
    data = nullptr;
    return false;
  }
  // A new record on each call: a cooldown set on it does not carry over to the next.
  data = std::make_shared<HitActionData>();
  data->id = id;
  return true;
}

bool TreasuresManager::GetDashData(int id, std::shared_ptr<TreasuresDashData>& data) {
  for (const auto& d : dashList)
    if (d && d->id() == id) {
      data = d;
      return true;
    }
  return false;
}

TreasuresAttr& TreasuresManager::treasuresAttr() {
  TreasuresSaveData& save = *TreasuresSaveData::body;
  if (!save.treasuresAttr) save.treasuresAttr = std::make_shared<TreasuresAttr>();
  return *save.treasuresAttr;
}

eng::Dictionary<int, std::shared_ptr<TreasuresData>>& TreasuresManager::treasureDic() {
  return TreasuresSaveData::body->treasureDic;
}

std::shared_ptr<TreasuresData> TreasuresManager::GetTreasuresData(int type) {
  std::shared_ptr<TreasuresData> found;
  treasureDic().TryGetValue(type, found);
  return found;
}

void TreasuresManager::init() {
  ++initCount;
  treasureDic().Clear();
  UpAttr();
}

void TreasuresManager::Add(const std::shared_ptr<TreasuresData>& treasuresData, bool) {
  auto row = treasuresData ? treasuresData->data() : nullptr;
  if (!row) {
    eng::LogError("TreasuresManager.Add: no Treasures row for treasure " +
                  (treasuresData ? std::to_string(treasuresData->id) : std::string("(none)")));
    return;
  }
  // Overwrites whatever the slot held; the old treasure is not dropped and no item is recorded for
  // it.
  treasureDic().Set(row->type, treasuresData);
  UpAttr();
  UpUI();
}

void TreasuresManager::UpAttr() { ++upAttrCount; }

void TreasuresManager::UpUI() {
  ++upUICount;
  // Runs without looking for a HUD, so the player data is updated on every call.
  PlayerData::UpSkillData();
  PlayerData::UpMp();
}

std::shared_ptr<TreasuresData> TreasuresManager::GetRandomItem(int stage, int targetLv) {
  randomItemStages.push_back(stage);
  randomItemLevels.push_back(targetLv);
  // Nothing is drawn: the id is fixed and the rank follows targetLv, so -1 gives 0 and 9 gives 5.
  // The stage is only recorded.
  return std::make_shared<TreasuresData>(6001, targetLv < 0 ? 0 : std::min(targetLv, 5));
}

void TreasuresManager::CreateItem(const std::shared_ptr<TreasuresData>& treasuresData, eng::Vec3 pos, bool isEFT,
                                  bool) {
  // Recorded first, so the entry exists even when no effect is wanted or can be made.
  items.push_back({treasuresData, pos, isEFT});
  if (!isEFT) return;
  eng::SceneObject* battleObjects = eng::Scene::FindByName("BattleObjects");
  eng::Transform* parent = battleObjects ? battleObjects->transform.Find("Treasures") : nullptr;
  if (eng::SceneObject* eft =
          ObjectPool::Instantiate("SEF_TreasuresShow_Rank0", parent ? parent->sceneObject() : nullptr))
    eft->transform.SetPosition(pos);
}

void TreasuresManager::CreateChest(const std::shared_ptr<TreasuresData>& treasuresData, eng::Vec3 pos, float) {
  // The deadline is not recorded.
  chests.push_back({treasuresData, pos});
}
