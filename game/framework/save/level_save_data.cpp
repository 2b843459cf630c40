/*
 * Keeps the stage record in step with the running scene and resets it at two depths. UpScene
 * settles the mode first, then the stage name, then the row, as each step reads the one before.
 * NextStage resets only what belongs to a stage, while Claer also drops what the run carried.
 */
#include "game/framework/save/level_save_data.hpp"

#include <algorithm>

#include "engine/assets/scenes.hpp"
#include "engine/core/log.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/save/run_time_save_data.hpp"
#include "game/levels/level_manager.hpp"

void LevelSaveData::UpScene(const std::string& activeScene) {
  RunTimeSaveData& run = *RunTimeSaveData::body;
  // The endless stage is reached only in the endless mode; a run started straight in it (the
  // command line, tests) plays it in that mode.
  if (activeScene == "Level_EndlessLoop") run.gameMode = RunTimeSaveData::GameMode::endlees;
  isEndless = run.gameMode == RunTimeSaveData::GameMode::endlees;
  // With a scene type index of 3, the endless stage takes the name and row of "Level_3".
  nowScenenName = activeScene == "Level_EndlessLoop" ? "Level_" + std::to_string(run.sceneTypeIndex()) : activeScene;
  // Without a row this test fails, so the lookup and its log repeat at every call.
  if (sceneData && sceneData->name == nowScenenName) return;
  sceneData = Configs::scenes.Item(nowScenenName);
  if (!sceneData) eng::LogError("LevelSaveData: no Scenes row for \"" + nowScenenName + "\"");
}

void LevelSaveData::NextStage() {
  demonBlod = 0;
  shopRefCount = 1;
  isCreateBoss = false;
}

void LevelSaveData::Claer() {
  relifeTreasures = nullptr;
  if (PlayerData::body) {
    PlayerData::body->np = 0;
    PlayerData::skillDic().Clear();
  }
  portalList.clear();
  playerBattleData = Datas();
  isLoad = false;
  gameTime = 0;
  shopRefCount = 1;
  demonBlod = 0;
  isCreateBoss = false;
}

void LevelSaveData::AddDemonBlod(float) {
  // Twenty monsters give 6 a kill, forty give 4 instead of 3; a count of 0 fills the gauge at once
  // and avoids the division.
  const float step = monsterCount == 0 ? 100.0f : std::max(120.0f / static_cast<float>(monsterCount), 4.0f);
  demonBlod = std::min(demonBlod + step, 100.0f);
}

void LevelSaveData::SaveData() {
  secenName = eng::Scenes::ActiveName();
  assetDic = AssetManager::asset;
  startLink = LevelManager::startLink;
}

void LevelSaveData::LoadGame() {
  isLoad = false;
  BattleManager::initBattleScene(true);
}
