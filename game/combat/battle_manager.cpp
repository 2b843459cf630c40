/*
 * Keeps the registry of characters in a battle and leads a run from setup to its end. init
 * prepares run-wide state and builds or restores the level; initBattleScene registers the
 * characters found in the scene, and AddChar and Remove keep the list current. entityList holds
 * handles that may be empty until Compact erases them, so walks over it test each handle first. In
 * endless mode Remove also drives progress, starting the next wave's countdown or ending the layer
 * once no enemy is left. GmmeOver clears isInit, which makes the next fresh init repeat the
 * run-wide setup.
 */
#include "game/combat/battle_manager.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/game_requests.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/npc_shop_master.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/levels/sca_bg_move.hpp"
#include "game/levels/sca_door_switch.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/battle_ui_manager.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_endless_tip.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_icon_tips.hpp"

namespace {

// Deactivates `object` now and activates it again `delaySec` of game time later, unless it is gone.
void BlinkActive(eng::SceneObject* object, float delaySec) {
  if (!object) return;
  object->SetActive(false);
  eng::Ref<eng::SceneObject> ref(object);
  GameManager::DelayAction(delaySec, [ref] {
    if (eng::SceneObject* o = ref.Get()) o->SetActive(true);
  });
}

}  // namespace

// Null when there is no controller or its character is gone; BlinkActive accepts that.
eng::SceneObject* BattleManager::PlayerObject() {
  PlayerController* pc = PlayerController::instance();
  CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
  return player ? player->sceneObject() : nullptr;
}

void BattleManager::ResetForTests() {
  entityList.clear();
  isInit = false;
  initCount = 0;
  // A Compact that is already queued still runs, but it erases nothing except dead handles.
  compactQueued_ = false;
}

void BattleManager::Compact() {
  // Lowered so that a later Remove can queue the next pass.
  compactQueued_ = false;
  std::erase_if(entityList, [](const eng::Ref<CharacterEntity>& r) { return !r.IsAlive(); });
}

void BattleManager::init() {
  ++initCount;
  LevelSaveData& level = *LevelSaveData::body;
  if (!LevelSaveData::isLoad) {
    // Run-wide setup happens once per run; later levels find isInit set and keep treasures and
    // player data.
    if (!isInit) {
      AssetManager::init(false);
      TreasuresManager::init();
      PlayerData::init();
      RunTimeSaveData::body->init();
      if (level.relifeTreasures) {
        // An unknown treasure is logged by Add and the run starts without it.
        const std::shared_ptr<TreasuresData> kept = std::move(level.relifeTreasures);
        // The field is emptied before Add, so the treasure is handed over once and not again by a
        // later init.
        level.relifeTreasures = nullptr;
        TreasuresManager::Add(kept, false);
        // Add may have refused it, so the log line depends on the slot really holding this very
        // object.
        if (const auto row = kept->data(); row && TreasuresManager::GetTreasuresData(row->type) == kept)
          eng::Log("BattleManager: the revival treasure " + std::to_string(kept->id) + " is worn in slot " +
                   std::to_string(row->type) + (kept->isReLifeItem ? ", kept through a revival" : ""));
      }
    }
    if (level.isEndless) {
      // The layer comes first, because initBattleScene searches the scene for the characters
      // standing in it.
      EndlessNextLayer(false);
      initBattleScene(false);
    } else {
      level.portalList.clear();
      LevelManager::CreateLevel();
    }
    level.NextStage();
  } else if (level.isEndless) {
    EndlessNextLayer(true);
  }
  if (LevelSaveData::isLoad) {
    // A loaded endless layer is set up above before the save is applied, and the treasure display
    // is refreshed after it.
    level.LoadGame();
    TreasuresManager::UpUI();
  }
  if (SCA_BGMove* bg = SCA_BGMove::instance()) bg->initPos();
  // Set last, so code called during the first init of a run still sees it as false.
  isInit = true;
}

void BattleManager::initBattleScene(bool isLoad) {
  // The rooms stand in place now, so the switches take their saved identities.
  SCA_DoorSwitch::TakeUids();
  BattleUIManager::init();
  initEntity(isLoad);
  if (CameraController* camera = CameraController::instance()) camera->initCamera();
  // A loaded game skips these steps: they create treasures, refresh the shop and run a talent for
  // a fresh scene.
  if (!isLoad) {
    LevelManager::CreateTreasures();
    GameManager::DelayAction(2.0f, [] { GameRequests::AutoSaveData(true); });
    if (Npc_ShopMaster* shop = Npc_ShopMaster::instance()) shop->Refresh();
    TalentTreeSaveData::RunTalent(101);
  }
  BlinkActive(PlayerObject(), 0.1f);
  UI_IconTips::UpRevive();
  if (LevelSaveData::body->isEndless)
    if (UI_EndlessTip* tip = UI_EndlessTip::instance()) tip->UpView();
  if (UI_GameInput* panel = UI_GameInput::instance()) panel->ChangeType(0);
}

void BattleManager::initEntity(bool isLoad) {
  entityList.clear();
  std::vector<CharacterEntity*> found = eng::Scene::FindAll<CharacterEntity>();
  std::string names;
  for (std::size_t i = 0; i < found.size(); ++i) {
    CharacterEntity* c = found[i];
    // Registered before initChar, so the character can already be found in the list while it
    // initialises.
    entityList.emplace_back(c);
    // The index becomes the uid: three characters get 0, 1 and 2, and AddChar carries on with 3.
    c->initChar(isLoad, static_cast<int>(i));
    BlinkActive(c->sceneObject(), 0.05f);
    names += (i ? ", " : "") + c->sceneObject()->name;
  }
  if (!isLoad) LevelSaveData::body->monsterCount = static_cast<int>(found.size());
  TreasuresManager::UpAttr();
  ReserveWarnings();
  eng::Log("BattleManager: registered " + std::to_string(found.size()) + " characters: " + names);
}

void BattleManager::AddChar(CharacterEntity* characterEntity, bool isLoad) {
  if (!characterEntity || !characterEntity->sceneObject()) return;
  Compact();
  // Folder names count from 1, so teamId 0 belongs in "Team1".
  const std::string folder = "Characters/Team" + std::to_string(characterEntity->teamId + 1);
  eng::SceneObject* battle = eng::Scene::FindByName("BattleObjects");
  eng::Transform* team = battle ? battle->transform.Find(folder) : nullptr;
  // A missing folder is logged, but the character is still registered and initialised where it
  // stands.
  if (team)
    characterEntity->transform().SetParent(team);
  else
    eng::LogError("BattleManager: no \"BattleObjects/" + folder + "\" for " + characterEntity->sceneObject()->name);
  int highest = 0;
  for (const auto& r : entityList)
    if (const CharacterEntity* c = r.Get(); c && c->entityData) highest = std::max(highest, c->uid());
  entityList.emplace_back(characterEntity);
  // One above the highest uid in the list keeps it unique among registered characters: after 0, 1
  // and 4 comes 5. An empty list gives 1.
  characterEntity->initChar(isLoad, highest + 1);
  ReserveWarnings();
}

void BattleManager::ReserveWarnings() {
  // Each character shows one wind-up warning at a time, and a crowd may wind up together.
  int alive = 0;
  // Counted by live handles, since removed characters leave empty slots: five slots with two
  // emptied reserve three.
  for (const auto& r : entityList) alive += r.IsAlive() ? 1 : 0;
  ObjectPool::Reserve("EFT_AtkReday_Point", alive);
}

void BattleManager::Remove(CharacterEntity* entity, bool isDestroy) {
  if (!entity) return;
  // The slot is emptied, not erased, because a caller may be walking the list and erasing would
  // shift it under that loop.
  for (auto& r : entityList)
    if (r.Get() == entity) r = nullptr;
  // Several removals before the queued action runs share a single Compact.
  if (!compactQueued_) {
    compactQueued_ = true;
    GameManager::AddAction([] { Compact(); });
  }
  // Read before a destroy takes the character away.
  const bool monster = entity->teamId != 0;
  const std::string name = entity->sceneObject()->name;
  if (isDestroy) eng::DestroyNow(entity->sceneObject());
  if (!LevelSaveData::body->isEndless) return;
  // The removed character's slot is already empty, so it is not counted among the enemies left.
  int left = 0;
  for (const auto& r : entityList)
    if (const CharacterEntity* c = r.Get(); c && c->teamId != 0) ++left;
  RunTimeSaveData& run = *RunTimeSaveData::body;
  if (monster)
    eng::Log("BattleManager: endless layer " + std::to_string(run.layerCount) + ": " + name + " is down, " +
             std::to_string(left) + " left");
  if (left > 0) return;
  // Waves remain in this layer, so a countdown of 3 starts instead of ending the layer.
  if (run.nowWave != run.maxWave) {
    run.countDown = 3;
    return;
  }
  OpenEndlessLayer();
}

CharacterEntity* BattleManager::GetCharacterByUid(int uid) {
  // entityData is tested before the uid is read. A removed character gives null, which
  // BattleBuff::creator passes on to its callers.
  for (auto& r : entityList)
    if (CharacterEntity* c = r.Get(); c && c->entityData && c->uid() == uid) return c;
  return nullptr;
}

void BattleManager::GmmeOver() {
  // Only a bought talent keeps gold: a value of 0 or below keeps none (never a debt).
  float keep = TalentTreeSaveData::GetTalentData(104, 0);
  // Capped by the gold held, which must be read before the clear below: a talent value of 500 with
  // 320 gold keeps 320.
  keep = keep > 0 ? std::min(keep, static_cast<float>(AssetManager::GetAsset(AssetType::gold))) : 0.0f;
  // Also read before clearing; half is paid back at the end.
  const int souls = AssetManager::GetAsset(AssetType::soul);
  AssetManager::Clear(AssetType::gold);
  AssetManager::Clear(AssetType::soul);
  LevelSaveData::body->Claer();
  isInit = false;
  // Fractions are dropped, so 12.7 keeps 12 gold.
  if (keep > 0) AssetManager::AddAsset(AssetType::gold, static_cast<int>(std::trunc(keep)));
  // Integer division rounds down: 7 souls leave 3.
  AssetManager::AddAsset(AssetType::soul, souls / 2);
}
