#include "game/levels/level_monster_data.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "game/config/configs.hpp"
#include "game/levels/level_save_data.hpp"

namespace {

int SceneType() {
  const LevelSaveData* level = LevelSaveData::body.get();
  return level && level->sceneData ? level->sceneData->typeId : 0;
}

bool Lists(const CFGName::IntArray& types, int type) {
  return types && std::find(types->begin(), types->end(), type) != types->end();
}

int Draw(const std::vector<int>& from) {
  return from[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(from.size())))];
}

}  // namespace

int Level_MonsterData::GetMonsterID() const {
  if (eid != -1) return eid;
  const int sceneType = SceneType();
  std::vector<int> fitting;
  const int count = Configs::enemyData.Count();
  for (int id = 0; id < count; ++id) {
    auto row = Configs::enemyData.Item(id);
    if (row && row->attackType == static_cast<int>(type) && row->rank == rank && row->isRandom &&
        Lists(row->secneType, sceneType))
      fitting.push_back(id);
  }
  if (!fitting.empty()) return Draw(fitting);
  const eng::SceneObject* marker = sceneObject();
  const eng::SceneObject* group = marker ? marker->parent() : nullptr;
  const eng::SceneObject* room = group ? group->parent() : nullptr;
  eng::LogError((room ? room->name : std::string()) + "|" + (marker ? marker->name : std::string()) +
                "没有合适的匹配怪物");
  return 4;
}

int Level_MonsterData::GetMonsterID(int rank) {
  const int sceneType = SceneType();
  std::vector<int> fitting, anyScene;
  const int count = Configs::enemyData.Count();
  for (int id = 0; id < count; ++id) {
    auto row = Configs::enemyData.Item(id);
    if (!row || !row->isRandom || row->rank != rank) continue;
    anyScene.push_back(id);
    const bool listsAny = row->secneType && !row->secneType->empty();
    if ((id == 13 && listsAny) || Lists(row->secneType, sceneType)) fitting.push_back(id);
  }
  const std::vector<int>& from = fitting.empty() ? anyScene : fitting;
  if (from.empty()) {
    eng::LogError("Level_MonsterData: no random monster of rank " + std::to_string(rank));
    return -1;
  }
  return Draw(from);
}
