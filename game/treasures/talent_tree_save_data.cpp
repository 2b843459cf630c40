/*
 * Keeps the bought talent levels and derives costs, unlock checks and effect values from them and
 * the talent rows. Acquire raises a talent's own level and its tree's total together, and
 * isCanAcquire depends on both staying in step. GetTalentData is the way from a level to an effect
 * value, and RunTalent uses it to place the starting treasures.
 */
#include "game/treasures/talent_tree_save_data.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace {
int LevelOf(int id) {
  const int* lv = TalentTreeSaveData::body->talentDic.Find(id);
  return lv ? *lv : 0;
}
}  // namespace

bool TalentTreeSaveData::isAcquire(int id, int& lv) {
  lv = LevelOf(id);
  return lv > 0;
}

float TalentTreeSaveData::GetTalentData(int id, int slot) {
  const int lv = LevelOf(id);
  // An unbought talent leaves before the row lookup, so it gives 0 without a log entry.
  if (lv <= 0 || (slot != 0 && slot != 1)) return 0;
  auto row = Configs::talentTree.Item(id);
  if (!row) {
    eng::LogError("TalentTree: no row for talent " + std::to_string(id));
    return 0;
  }
  const auto& values = slot == 0 ? row->ar_paraA : row->ar_paraB;
  // Level 3 needs at least three values and reads index 2. The level is above 0 here, so the cast
  // and the subtraction cannot wrap.
  if (!values || static_cast<std::size_t>(lv) > values->size()) {
    eng::LogError("TalentTree: talent " + std::to_string(id) + " has no " + (slot == 0 ? "ar_paraA" : "ar_paraB") +
                  " value for level " + std::to_string(lv));
    return 0;
  }
  return (*values)[static_cast<std::size_t>(lv) - 1];
}

int TalentTreeSaveData::GetCost(int id) {
  auto row = Configs::talentTree.Item(id);
  // With `cost` 10 and `plusCost` 5, the first level costs 10 and the third 20.
  return row ? row->cost + LevelOf(id) * row->plusCost : 0;
}

int TalentTreeSaveData::GetTalentTreeLv(int type) {
  const int* lv = body->talentLvDic.Find(type);
  return lv ? *lv : 0;
}

bool TalentTreeSaveData::isCanAcquire(int id) {
  auto row = Configs::talentTree.Item(id);
  if (!row) return false;
  if (GetTalentTreeLv(row->type) < row->unLock) return false;
  // A precondition that was never bought or has no row blocks the purchase; a row without a list
  // has nothing to meet.
  if (row->preconditions)
    for (int pre : *row->preconditions) {
      auto preRow = Configs::talentTree.Item(pre);
      if (!body->talentDic.ContainsKey(pre) || !preRow || LevelOf(pre) < preRow->maxLv) return false;
    }
  return LevelOf(id) < row->maxLv;
}

void TalentTreeSaveData::Acquire(int id, bool isTest) {
  auto row = Configs::talentTree.Item(id);
  if (!row) {
    eng::LogError("TalentTree: no row for talent " + std::to_string(id));
    return;
  }
  int& lv = body->talentDic[id];
  if (lv >= row->maxLv) return;
  // The price must be taken before the level goes up, because GetCost reads the stored level.
  // Afterwards it would charge for the following level.
  if (!isTest) AssetManager::AddAsset(AssetType::soul, -GetCost(id));
  ++lv;
  ++body->talentLvDic[row->type];
}

void TalentTreeSaveData::RunTalent(int id) {
  int lv = 0;
  const LevelSaveData* level = LevelSaveData::body.get();
  if (!isAcquire(id, lv) || id != 101 || !level || level->isEndless || level->nowScenenName != "Level_1") return;
  const float a = GetTalentData(102, 0);
  const float b = GetTalentData(102, 1);
  // An unbought talent 103 gives 0, which becomes a single treasure below.
  int count = static_cast<int>(GetTalentData(103, 0));
  if (count == 0) count = 1;
  eng::SceneObject* startItems = eng::Scene::FindByName("StartItems");
  const int children = startItems ? startItems->transform.childCount() : 0;
  for (int i = 0; i < count; ++i) {
    // A missing "StartItems" counts as zero places, so this check also keeps the null pointer from
    // being used below.
    if (i >= children) {
      eng::LogError("TalentTree: \"StartItems\" has " + std::to_string(children) + " places for " +
                    std::to_string(count) + " starting treasures");
      return;
    }
    int rank = 0;
    // The talent values count from 1 and ranks from 0, hence the final -1: values 2 and 3 ask for
    // Range(2, 4) - 1. If either value is 0 the rank stays 0.
    if (a != 0 && b != 0) rank = eng::Random::Range(static_cast<int>(a), static_cast<int>(b) + 1) - 1;
    auto treasure = TreasuresManager::GetRandomItem(0, rank);
    if (!TreasuresManager::CreateItem(treasure, startItems->transform.GetChild(i)->position(), true, false))
      return;  // logged; the next would fail alike
  }
}
