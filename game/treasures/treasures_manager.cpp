#include "game/treasures/treasures_manager.hpp"

#include <algorithm>

#include "game/config/configs.hpp"

void TreasuresManager::UpTime(float time) { upTimeTotal += time; }

float TreasuresManager::GetHitDMG(float dmg, DamageType, CharacterEntity*, int) { return dmg; }

void TreasuresManager::RunTrigger(TreasuresData::TriggerType triggerType, eng::SceneObject*,
                                  const std::vector<CharacterEntity*>&) {
  triggers.push_back(triggerType);
}

bool TreasuresManager::GetHitActData(int id, std::shared_ptr<HitActionData>& data) {
  if (std::find(readyHitActions.begin(), readyHitActions.end(), id) == readyHitActions.end()) {
    data = nullptr;
    return false;
  }
  data = std::make_shared<HitActionData>();
  data->id = id;
  return true;
}

TreasuresAttr& TreasuresManager::treasuresAttr() {
  static TreasuresAttr attr;
  return attr;
}

eng::Dictionary<int, std::shared_ptr<TreasuresData>>& TreasuresManager::treasureDic() {
  static eng::Dictionary<int, std::shared_ptr<TreasuresData>> dic;
  return dic;
}

std::shared_ptr<TreasuresData> TreasuresManager::GetTreasuresData(int type) {
  std::shared_ptr<TreasuresData> found;
  treasureDic().TryGetValue(type, found);
  return found;
}

std::shared_ptr<const CFGName::Treasures> TreasuresData::data() const { return Configs::treasures.Item(id); }

float TreasuresAttr::GetAttr(int i) const { return i >= 0 && i < 64 ? values_[i] : 0.0f; }
void TreasuresAttr::SetAttr(int i, float v) {
  if (i >= 0 && i < 64) values_[i] = v;
}
