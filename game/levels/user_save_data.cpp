/*
 * Works out the current balance level, the extract limit and the unlock progress from the save
 * bodies.
 */
#include "game/levels/user_save_data.hpp"

#include <algorithm>

#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"

int UserSaveData::gameBalance() const {
  const LevelSaveData* level = LevelSaveData::body.get();
  if (level && level->isEndless) {
    const RunTimeSaveData* run = RunTimeSaveData::body.get();
    // Endless runs go up one level per 15 layers: layer 44 gives 2.
    return std::min(run ? run->layerCount / 15 : 0, kMaxBalance);
  }
  return _gameBalance;
}

int UserSaveData::maxExtractCount() { return static_cast<int>(TalentTreeSaveData::GetTalentData(112, 0) + 1); }

void UserSaveData::ClaerGame() {
  UserSaveData& user = *body;
  // Never lowers the unlock: clearing level 2 with 5 unlocked keeps 5, if the cap allows.
  user.unLockGameBalance = std::min(std::max(user.unLockGameBalance, user.gameBalance() + 1), kMaxBalance);
}
