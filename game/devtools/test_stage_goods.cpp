/*
 * Spawns one configured treasure as a pickup the first time the object pool has names, with
 * `placed` as the latch that OnCreate presets for continued runs.
 */
#include "game/devtools/test_stage_goods.hpp"

#include "game/framework/object_pool.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"

void TestStageGoods::OnCreate() {
  if (LevelSaveData::isLoad) placed = true;
}

void TestStageGoods::OnFrame() {
  if (placed || ObjectPool::nameDic.empty()) return;
  placed = true;
  if (treasure != 0) TreasuresManager::CreateItem(TreasuresData::Create(treasure, rank), position, true, true);
}
