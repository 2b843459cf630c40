/*
 * Puts static and single-instance state back to its starting values, so one process can start the
 * game over. ResetRunState covers a run: battle, save, treasure and level state and a few window
 * statics. ResetGameState calls it first, then resets the framework, the instances, more window
 * state and the configuration. Statics outlive scene objects, so a new one usually needs a line in
 * one of these two functions.
 */
#include "game/wiring/game_state_reset.hpp"

#include <memory>

#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/character_manager.hpp"
#include "game/combat/entity_base.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_input_bridge.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/holad_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/framework/sundries.hpp"
#include "game/framework/system_save.hpp"
#include "game/levels/casting_table_entity.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/gold_entity.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/npc_shop_master.hpp"
#include "game/levels/portal_entity.hpp"
#include "game/levels/sca_next_stage.hpp"
#include "game/levels/traps_needling.hpp"
#include "game/levels/ui_story.hpp"
#include "game/save/save_manager.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_anime_manager.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/battle_ui_manager.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_controler.hpp"
#include "game/windows/ui_endless_tip.hpp"
#include "game/windows/ui_ex_skill_list.hpp"
#include "game/windows/ui_fusion_item.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_gold_asset.hpp"
#include "game/windows/ui_guide.hpp"
#include "game/windows/ui_icon_tips.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "game/windows/ui_login.hpp"
#include "game/windows/ui_mini_map.hpp"
#include "game/windows/ui_player_state.hpp"
#include "game/windows/ui_seting.hpp"
#include "game/windows/ui_tip_btns.hpp"
#include "game/windows/ui_tips_text.hpp"
#include "game/windows/ui_tips_window.hpp"
#include "game/windows/ui_treasures_skill.hpp"

void ResetRunState() {
  // combat/
  BattleManager::ResetForTests();
  // Puts the game's own drop rolls back in case others were set.
  CharacterEntity::dropRolls = DropRolls::Game();
  SaveManager::ResetForTests();
  // windows/
  BattleUIManager::ResetForTests();
  // Static, so it could otherwise still refer to a target from the run before.
  UI_TargetHP::target = nullptr;
  UI_ItemContrast::isShow = false;
  UI_FusionItem::gameClearCount = 0;
  UI_Guide::stageIndex = 0;
  UI_GoldAsset::objList.clear();
  // treasures/
  TreasuresManager::onTrigger = nullptr;
  TreasuresManager::dashList.clear();
  // treasuresAttr and treasureDic return the stored objects by reference, so this assignment and
  // the clear below act on the shared state itself.
  TreasuresManager::treasuresAttr() = TreasuresAttr{};
  TreasuresManager::treasureDic().Clear();
  TreasuresManager::hitActList().clear();
  // levels/
  Traps_Needling::hitCdTime = 0;
  LevelManager::ResetForTests();
  Npc_ShopMaster::treasuresList.clear();
  // Set on its own, beside the class's reset call below.
  LevelSaveData::isLoad = false;
  LevelSaveData::ResetForTests();
}

void ResetGameState() {
  // Goes first, so run state is dropped before the managers and instances beneath it are reset.
  ResetRunState();
  // framework/
  GameManager::ResetForTests();
  ObjectPool::ResetForTests();
  SceneLoader::ResetForTests();
  AudioManager::ResetForTests();
  AssetManager::ResetForTests();
  GameInput::ResetForTests();
  GameInputBridge::ResetForTests();
  // These statics are set back one by one instead of through a single reset call, so a new one in
  // HoladManager needs its own line here.
  HoladManager::isHold = false;
  HoladManager::tempObj = nullptr;
  HoladManager::targetPosList.clear();
  HoladManager::difL = 0;
  HoladManager::action = nullptr;
  HoladManager::pointer = nullptr;
  Sundries::screenPoint = {};
  Sundries::colorDic.clear();
  // Back to null, so a size source set earlier does not carry over into the next start.
  Sundries::screenSizeSource = nullptr;
  Sundries::selectedObject = nullptr;
  SystemSave::ResetForTests();
  // The instance is held per class through its templated base, so each class needs its own line,
  // naming the base it derives from. UI_TreasuresSkill, for example, derives from MonoUpdateBase
  // and is reset through that, not through InstanceBase.
  InstanceBase<PlayerController>::ResetInstanceForTests();
  InstanceBase<CameraController>::ResetInstanceForTests();
  MonoUpdateBase<EntityBase>::ResetInstanceForTests();
  MonoUpdateBase<ActionSequence>::ResetInstanceForTests();
  InstanceBase<UI_TipBtns>::ResetInstanceForTests();
  InstanceBase<UI_TargetHP>::ResetInstanceForTests();
  InstanceBase<UI_EndlessTip>::ResetInstanceForTests();
  MonoUpdateBase<UI_TipsText>::ResetInstanceForTests();
  MonoUpdateBase<UI_PlayerState>::ResetInstanceForTests();
  MonoUpdateBase<UI_TreasuresSkill>::ResetInstanceForTests();
  MonoUpdateBase<UI_ExSkillList>::ResetInstanceForTests();
  InstanceBase<UI_IconTips>::ResetInstanceForTests();
  InstanceBase<UI_Guide>::ResetInstanceForTests();
  MonoUpdateBase<UI_GameInput>::ResetInstanceForTests();
  MonoUpdateBase<UI_Controler>::ResetInstanceForTests();
  // Device state is held apart from the instance reset above, so it needs a call of its own.
  UI_GameInput::ResetDeviceForTests();
  MonoUpdateBase<GoldEntity>::ResetInstanceForTests();
  MonoUpdateBase<PortalEntity>::ResetInstanceForTests();
  MonoUpdateBase<ChestEntity>::ResetInstanceForTests();
  MonoUpdateBase<SCA_NextStage>::ResetInstanceForTests();
  MonoUpdateBase<CastingTableEntity>::ResetInstanceForTests();
  InstanceBase<Npc_ShopMaster>::ResetInstanceForTests();
  UI_Story::ResetForTests();
  // Start-up counters of the managers each scene start runs.
  CharacterManager::initCount = 0;
  UIManager::ResetForTests();
  // The same clear that the sceneClear hook runs, called directly so that it does not depend on
  // the hooks being installed.
  UIHelper::Manager::Clear();
  UIAnimeManager::Clear();
  UI_TipsWindow::isShow = false;
  // Drops the record of the last tips window, which the flag above does not cover.
  UI_TipsWindow::lastShow = nullptr;
  UI_ItemTips::ResetInstanceForTests();
  UI_MiniMap::ResetForTests();
  UI_Seting::isShow = false;
  UI_Login::startLogged = false;
  // config/
  Configs::Clear();
  // An empty provider replaces the one set before, so later text lookups do not call into state
  // from an earlier start.
  CFG_Text::SetLanguageProvider({});
}
