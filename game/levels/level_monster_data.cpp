#include "game/levels/level_monster_data.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/config/configs.hpp"
#include "game/framework/save/level_save_data.hpp"

int Level_MonsterData::GetMonsterID(int rank) {
  const LevelSaveData* level = LevelSaveData::body.get();
  const int sceneType = level && level->sceneData ? level->sceneData->typeId : 0;
  std::vector<int> fitting, anyScene;
  const int count = Configs::enemyData.Count();
  for (int id = 0; id < count; ++id) {
    auto row = Configs::enemyData.Item(id);
    if (!row || !row->isRandom || row->rank != rank) continue;
    anyScene.push_back(id);
    const bool inScene =
        row->secneType && std::find(row->secneType->begin(), row->secneType->end(), sceneType) != row->secneType->end();
    if (id == 13 || inScene) fitting.push_back(id);
  }
  const std::vector<int>& from = fitting.empty() ? anyScene : fitting;
  if (from.empty()) {
    eng::LogError("Level_MonsterData: no random monster of rank " + std::to_string(rank));
    return -1;
  }
  return from[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(from.size())))];
}
