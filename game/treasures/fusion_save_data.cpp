/*
 * Keeps the carried treasures in two maps that share the same objects: bags keyed by the type in
 * each treasure's row, and one chosen treasure per slot. Add and Remove find the bag through
 * TypeOf, so a treasure without a row is logged and changes neither map. The static methods work
 * on the record behind `body`, while FusionNum counts the instance it is called on.
 */
#include "game/treasures/fusion_save_data.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "game/treasures/treasures_data.hpp"

namespace {
// A treasure's type is its row's; a treasure without a row has none.
bool TypeOf(const TreasuresData& t, int& type, const char* what) {
  auto row = t.data();
  if (!row) {
    eng::LogError(std::string("FusionSaveData.") + what + ": no Treasures row for treasure " + std::to_string(t.id));
    return false;
  }
  type = row->type;
  return true;
}
}  // namespace

int FusionSaveData::GetFusionNum() { return body->FusionNum(); }

int FusionSaveData::FusionNum() const {
  int n = 0;
  // A missing bag adds nothing, and bags of types outside this range are left out of the count. A
  // bag of three entries with one null counts as 2.
  for (int type = 0; type <= 5; ++type)
    if (const auto* bag = treasureBagDic.Find(type))
      n += static_cast<int>(std::count_if(bag->begin(), bag->end(), [](const auto& t) { return t != nullptr; }));
  return n;
}

eng::List<std::shared_ptr<TreasuresData>> FusionSaveData::GetBagList(int index) {
  const auto* bag = body->treasureBagDic.Find(index);
  return bag ? *bag : eng::List<std::shared_ptr<TreasuresData>>();
}

void FusionSaveData::Add(const std::shared_ptr<TreasuresData>& treasuresData) {
  int type = 0;
  if (!treasuresData || !TypeOf(*treasuresData, type, "Add")) return;
  // No duplicate check is made here, so adding one treasure twice lists it twice.
  body->treasureBagDic[type].Add(treasuresData);
}

void FusionSaveData::Remove(const std::shared_ptr<TreasuresData>& treasuresData) {
  int type = 0;
  if (!treasuresData || !TypeOf(*treasuresData, type, "Remove")) return;
  auto* bag = body->treasureBagDic.Find(type);
  if (!bag) {
    eng::LogError("FusionSaveData.Remove: no bag of type " + std::to_string(type) + " for treasure " +
                  std::to_string(treasuresData->id));
    return;
  }
  // The match is by pointer, so another treasure with the same id stays, and a single entry is
  // erased per call. A treasure that is not in its bag still has its slot checked below.
  auto it = std::find(bag->begin(), bag->end(), treasuresData);
  if (it != bag->end()) bag->erase(it);
  // Only the removed treasure leaves its slot; another one chosen for the type stays worn.
  if (const auto* worn = body->treasureEquipDic.Find(type); worn && *worn == treasuresData)
    body->treasureEquipDic.Remove(type);
}

void FusionSaveData::SetEquip(const std::shared_ptr<TreasuresData>& treasuresData, int slot) {
  // With -1 the slot is overwritten by the treasure's type. Null combined with -1 returns early,
  // so clearing needs an explicit slot.
  if (slot == -1) {
    if (!treasuresData || !TypeOf(*treasuresData, slot, "SetEquip")) return;
  }
  if (treasuresData)
    body->treasureEquipDic.Set(slot, treasuresData);
  else
    body->treasureEquipDic.Remove(slot);
}

std::shared_ptr<TreasuresData> FusionSaveData::GetEquip(int slot) {
  std::shared_ptr<TreasuresData> found;
  body->treasureEquipDic.TryGetValue(slot, found);
  return found;
}
