#include "game/levels/level_save_data.hpp"

#include <algorithm>

#include "engine/assets/scenes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/fog_png_cache.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/levels/sca_door_switch.hpp"
#include "game/levels/treasures_entity.hpp"

void LevelSaveData::UpScene(const std::string& activeScene) {
  RunTimeSaveData& run = *RunTimeSaveData::body;
  // The endless stage is reached only in the endless mode; a run started straight in it (the
  // command line, tests) plays it in that mode.
  if (activeScene == "Level_EndlessLoop") run.gameMode = RunTimeSaveData::GameMode::endlees;
  isEndless = run.gameMode == RunTimeSaveData::GameMode::endlees;
  nowScenenName = activeScene == "Level_EndlessLoop" ? "Level_" + std::to_string(run.sceneTypeIndex()) : activeScene;
  if (sceneData && sceneData->name == nowScenenName) return;
  sceneData = Configs::scenes.Item(nowScenenName);
  if (!sceneData) eng::LogError("LevelSaveData: no Scenes row for \"" + nowScenenName + "\"");
}

void LevelSaveData::NextStage() {
  sizeDic.Clear();
  textureDic.Clear();
  textureSaveDic.Clear();
  FogPngCache::Clear();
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
  doorSwitchList.clear();
  playerBattleData = Datas();
  isLoad = false;
  gameTime = 0;
  extractList.clear();
  shopRefCount = 1;
  demonBlod = 0;
  isCreateBoss = false;
}

void LevelSaveData::AddDemonBlod(float) {
  const float step = monsterCount == 0 ? 100.0f : std::max(120.0f / static_cast<float>(monsterCount), 4.0f);
  demonBlod = std::min(demonBlod + step, 100.0f);
}

void LevelSaveData::OnPortal(int uid) { portalList.push_back(uid); }

std::shared_ptr<LevelSaveData::ExtractData> LevelSaveData::GetExtractData(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= extractList.size()) return nullptr;
  return extractList[static_cast<std::size_t>(index)];
}

void LevelSaveData::SaveData() {
  assetDic = AssetManager::asset;
  secenName = eng::Scenes::ActiveName();
  characterList.clear();
  chestList.clear();
  treasuresList.clear();
  doorSwitchList.clear();
  textureSaveDic.Clear();
  startLink = LevelManager::startLink;

  for (CharacterEntity* c : eng::Scene::FindAll<CharacterEntity>()) {
    // Not set up yet, or a monster already dead and fading: nothing to bring back.
    if (!c->entityData || (c->isDeath && !c->isPlayer())) continue;
    auto d = std::make_shared<CharacterData>();
    d->entityData = c->entityData;
    d->pos = c->transform().position();
    d->scl = c->transform().localScale;
    d->alertRange = c->alertRange;
    d->patroMax = c->patroMax;
    d->patroMin = c->patroMin;
    d->isFrozen = c->isFrozen;
    characterList.push_back(std::move(d));
  }
  for (ChestEntity* chest : eng::Scene::FindAll<ChestEntity>()) {
    auto d = std::make_shared<ChestData>();
    d->pos = chest->transform().position();
    d->uid = chest->uid;
    d->treasuresData = chest->treasuresData;
    // A chest saved while opening has not given its treasure yet: it is kept shut, with it.
    d->isOpen = chest->isEmptied();
    d->timeChest = chest->timeChest;
    chestList.push_back(std::move(d));
  }
  for (TreasuresEntity* item : eng::Scene::FindAll<TreasuresEntity>()) {
    // A room's marker is scenery, rebuilt with its room.
    if (!item->isInit) continue;
    auto d = std::make_shared<TreasuresEntityData>();
    d->pos = item->transform().position();
    d->uid = item->uid;
    d->treasuresData = item->treasuresData;
    d->isGoods = item->isGoods;
    treasuresList.push_back(std::move(d));
  }
  for (SCA_DoorSwitch* sw : eng::Scene::FindAll<SCA_DoorSwitch>()) {
    auto d = std::make_shared<DoorSwitchData>();
    d->uid = sw->uid;
    d->isOn = sw->isOn;
    doorSwitchList.push_back(std::move(d));
  }
  // A fog cell thinner than a texel has an empty texture: no PNG holds it, and the map makes it
  // again from its size, so it is not saved (its bytes would fail at every continue).
  for (const auto& [name, texture] : textureDic)
    if (texture && texture->width() > 0 && texture->height() > 0)
      textureSaveDic.Add(name, FogPngCache::Encode(name, *texture));
}

void LevelSaveData::ResetForTests() {
  textureDic.Clear();
  FogPngCache::Clear();
}
