#include "game/treasures/treasures_manager.hpp"

#include <algorithm>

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

float TreasuresAttr::GetAttr(int i) const { return i >= 0 && i < 64 ? values_[i] : 0.0f; }
void TreasuresAttr::SetAttr(int i, float v) {
  if (i >= 0 && i < 64) values_[i] = v;
}
