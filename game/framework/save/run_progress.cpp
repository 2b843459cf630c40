/*
 * Looks up talent values and carried treasures with find, so asking for a missing key never adds
 * an entry.
 */
#include "game/framework/save/run_progress.hpp"

float TalentTreeSaveData::GetTalentData(int id, int) {
  auto it = values.find(id);
  return it == values.end() ? 0.0f : it->second;
}

std::shared_ptr<TreasuresData> FusionSaveData::GetEquip(int slot) {
  auto it = treasureEquipDic.find(slot);
  return it == treasureEquipDic.end() ? nullptr : it->second;
}
