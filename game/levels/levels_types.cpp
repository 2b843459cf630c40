/*
 * Ties the level components to string names, and their adjustable members to field names, in the
 * engine's type registry. It also installs two callbacks through which the audio and asset
 * managers reach level data without naming the level classes themselves. The names are plain
 * strings apart from the C++ identifiers, so renaming a class or member does not change its
 * registered name. Members that are not listed get their values in code, such as the steps that
 * restore a saved stage.
 */
#include "game/levels/levels_types.hpp"

#include "engine/anim/clip_player.hpp"
#include "engine/anim/timeline.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/tile_map_view.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/levels/casting_table_entity.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/entity_npc.hpp"
#include "game/levels/event_story_trige.hpp"
#include "game/levels/frozen_monster_event_box.hpp"
#include "game/levels/gold_entity.hpp"
#include "game/levels/level_monster_data.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/npc_shop_master.hpp"
#include "game/levels/portal_entity.hpp"
#include "game/levels/sca_bg_move.hpp"
#include "game/levels/sca_bookcase.hpp"
#include "game/levels/sca_boss_door.hpp"
#include "game/levels/sca_dark_fog.hpp"
#include "game/levels/sca_door.hpp"
#include "game/levels/sca_door_switch.hpp"
#include "game/levels/sca_dynamic_oder.hpp"
#include "game/levels/sca_eft_blink.hpp"
#include "game/levels/sca_game_blance.hpp"
#include "game/levels/sca_grail.hpp"
#include "game/levels/sca_guide_up_stage.hpp"
#include "game/levels/sca_hide_area.hpp"
#include "game/levels/sca_hide_door.hpp"
#include "game/levels/sca_next_stage.hpp"
#include "game/levels/traps_needling.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/levels/ui_story.hpp"

void RegisterLevelsTypes() {
  // Reads the level record at call time, so it can be installed before any stage is loaded. Null
  // means there is no level or no scene row. The pointer leads into the live row, not to a copy,
  // so it must not be kept after that row is gone.
  AudioManager::stageMusic = []() -> const std::string* {
    const auto& level = LevelSaveData::body;
    return level && level->sceneData ? &level->sceneData->bgm : nullptr;
  };
  // Tells the caller whether the carrier really is a pickup: without a GoldEntity nothing is set
  // and the result is false. The carrier itself must not be null.
  AssetManager::initPickup = [](eng::SceneObject* carrier, int kind, float power) {
    GoldEntity* gold = carrier->Get<GoldEntity>();
    if (gold) gold->init(kind, power);
    return gold != nullptr;
  };
  eng::TypeRegistry::Register<CastingTableEntity>("CastingTableEntity");
  eng::TypeRegistry::Register<EntityNpc>("EntityNpc").Field("npcType", &EntityNpc::npcType);
  eng::TypeRegistry::Register<Event_StoryTrige>("Event_StoryTrige")
      .Field("flagName", &Event_StoryTrige::flagName)
      .Field("flagNeed", &Event_StoryTrige::flagNeed)
      .Field("timeline", &Event_StoryTrige::timeline);
  // Whether a chest is open is not a registered field; CreateChests hands the saved state to Load
  // instead.
  eng::TypeRegistry::Register<ChestEntity>("ChestEntity").Field("unLockEft", &ChestEntity::unLockEft);
  eng::TypeRegistry::Register<FrozenMonsterEventBox>("FrozenMonsterEventBox");
  // Kind and power are not fields here, as they arrive through the initPickup callback above.
  eng::TypeRegistry::Register<GoldEntity>("GoldEntity").Field("rigidbody2D", &GoldEntity::rigidbody2D);
  // For a monster from a save, CreateCharacters takes alertRange, patroMin, patroMax and isFrozen
  // from the saved character, so changing these fields does not alter monsters already stored
  // there.
  eng::TypeRegistry::Register<Level_MonsterData>("Level_MonsterData")
      .Field("eid", &Level_MonsterData::eid)
      .Field("type", &Level_MonsterData::type)
      .Field("rank", &Level_MonsterData::rank)
      .Field("alertRange", &Level_MonsterData::alertRange)
      .Field("patroMin", &Level_MonsterData::patroMin)
      .Field("patroMax", &Level_MonsterData::patroMax)
      .Field("isFrozen", &Level_MonsterData::isFrozen);
  // The treasuresList of goods is not registered; on loading, CreateTreasures appends each saved
  // item marked isGoods to it.
  eng::TypeRegistry::Register<Npc_ShopMaster>("Npc_ShopMaster")
      .Field("goodsRoot", &Npc_ShopMaster::goodsRoot)
      .Field("byIndex", &Npc_ShopMaster::byIndex);
  eng::TypeRegistry::Register<PortalEntity>("PortalEntity")
      .Field("uid", &PortalEntity::uid)
      .Field("par", &PortalEntity::par);
  eng::TypeRegistry::Register<SCA_BGMove>("SCA_BGMove")
      .Field("moveSpdX", &SCA_BGMove::moveSpdX)
      .Field("starCameratPos", &SCA_BGMove::starCameratPos)
      .Field("yRate", &SCA_BGMove::yRate);
  eng::TypeRegistry::Register<SCA_BOSS_Door>("SCA_BOSS_Door").Field("bossEid", &SCA_BOSS_Door::bossEid);
  eng::TypeRegistry::Register<SCA_DarkFog>("SCA_DarkFog");
  eng::TypeRegistry::Register<SCA_Door>("SCA_Door")
      .Field("target", &SCA_Door::target)
      .Field("guardMarker", &SCA_Door::guardMarker);
  // LoadGame finds a switch by its uid, which is not among these fields, and turns it on through
  // OnSwitch rather than by writing isOn.
  eng::TypeRegistry::Register<SCA_DoorSwitch>("SCA_DoorSwitch")
      .Field("door", &SCA_DoorSwitch::door)
      .Field("isOn", &SCA_DoorSwitch::isOn);
  // The type name repeats the class's spelling letter for letter; a respelled string would
  // register a different name.
  eng::TypeRegistry::Register<SCA_DynamicOder>("SCA_DynamicOder")
      .Field("dynamicRange", &SCA_DynamicOder::dynamicRange)
      .Field("minZ", &SCA_DynamicOder::minZ);
  eng::TypeRegistry::Register<SCA_EFT_Blink>("SCA_EFT_Blink");
  eng::TypeRegistry::Register<SCA_Grail>("SCA_Grail").Field("isEquip", &SCA_Grail::isEquip);
  eng::TypeRegistry::Register<SCA_GameBlance>("SCA_GameBlance")
      .Field("titleText", &SCA_GameBlance::titleText)
      .Field("descText", &SCA_GameBlance::descText);
  eng::TypeRegistry::Register<SCA_Bookcase>("SCA_Bookcase");
  eng::TypeRegistry::Register<SCA_GuideUpStage>("SCA_GuideUpStage")
      .Field("stageIndex", &SCA_GuideUpStage::stageIndex)
      .Field("isSet", &SCA_GuideUpStage::isSet);
  eng::TypeRegistry::Register<SCA_HideArea>("SCA_HideArea").Field("target", &SCA_HideArea::target);
  eng::TypeRegistry::Register<SCA_HideDoor>("SCA_HideDoor");
  // The key nextStageNmae matches the member's spelling, so both have to be considered if either
  // is renamed.
  eng::TypeRegistry::Register<SCA_NextStage>("SCA_NextStage")
      .Field("disRange", &SCA_NextStage::disRange)
      .Field("nextStageNmae", &SCA_NextStage::nextStageNmae);
  eng::TypeRegistry::Register<Traps_Needling>("Traps_Needling")
      .Field("hitDis", &Traps_Needling::hitDis)
      .Field("isGround", &Traps_Needling::isGround);
  // LevelManager::CreateTreasures reads randomRate and pLv: a rate above 1 always spawns, and a
  // pLv of 0 adds no level offset. A nonzero timeChest makes LoadGame destroy the marker before
  // the saved chests are placed.
  eng::TypeRegistry::Register<TreasuresEntity>("TreasuresEntity")
      .Field("randomRate", &TreasuresEntity::randomRate)
      .Field("uid", &TreasuresEntity::uid)
      .Field("id", &TreasuresEntity::id)
      .Field("isGoods", &TreasuresEntity::isGoods)
      .Field("timeChest", &TreasuresEntity::timeChest)
      .Field("pLv", &TreasuresEntity::pLv)
      .Field("selfSize", &TreasuresEntity::selfSize);
  // The dialogue.
  eng::TypeRegistry::Register<UI_Story>("UI_Story")
      .Field("anime", &UI_Story::anime)
      .Field("textUIA", &UI_Story::textUIA)
      .Field("textUIB", &UI_Story::textUIB)
      .Field("nextBtn", &UI_Story::nextBtn);
}
