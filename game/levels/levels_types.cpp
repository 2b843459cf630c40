#include "game/levels/levels_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/core/scene_object.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/frozen_monster_event_box.hpp"
#include "game/levels/gold_entity.hpp"
#include "game/levels/level_monster_data.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/portal_entity.hpp"
#include "game/levels/sca_door_switch.hpp"
#include "game/levels/sca_eft_blink.hpp"
#include "game/levels/sca_grail.hpp"
#include "game/levels/sca_guide_up_stage.hpp"
#include "game/levels/sca_next_stage.hpp"
#include "game/levels/treasures_entity.hpp"

void RegisterLevelsTypes() {
  AudioManager::stageMusic = []() -> const std::string* {
    const auto& level = LevelSaveData::body;
    return level && level->sceneData ? &level->sceneData->bgm : nullptr;
  };
  AssetManager::initPickup = [](eng::SceneObject* carrier, int kind, float power) {
    GoldEntity* gold = carrier->Get<GoldEntity>();
    if (gold) gold->init(kind, power);
    return gold != nullptr;
  };
  eng::TypeRegistry::Register<ChestEntity>("ChestEntity").Field("unLockEft", &ChestEntity::unLockEft);
  eng::TypeRegistry::Register<FrozenMonsterEventBox>("FrozenMonsterEventBox");
  eng::TypeRegistry::Register<GoldEntity>("GoldEntity").Field("rigidbody2D", &GoldEntity::rigidbody2D);
  eng::TypeRegistry::Register<Level_MonsterData>("Level_MonsterData")
      .Field("eid", &Level_MonsterData::eid)
      .Field("type", &Level_MonsterData::type)
      .Field("rank", &Level_MonsterData::rank)
      .Field("alertRange", &Level_MonsterData::alertRange)
      .Field("patroMin", &Level_MonsterData::patroMin)
      .Field("patroMax", &Level_MonsterData::patroMax)
      .Field("isFrozen", &Level_MonsterData::isFrozen);
  eng::TypeRegistry::Register<PortalEntity>("PortalEntity")
      .Field("uid", &PortalEntity::uid)
      .Field("par", &PortalEntity::par);
  eng::TypeRegistry::Register<SCA_DoorSwitch>("SCA_DoorSwitch")
      .Field("door", &SCA_DoorSwitch::door)
      .Field("uid", &SCA_DoorSwitch::uid)
      .Field("isOn", &SCA_DoorSwitch::isOn);
  eng::TypeRegistry::Register<SCA_EFT_Blink>("SCA_EFT_Blink");
  eng::TypeRegistry::Register<SCA_Grail>("SCA_Grail").Field("isEquip", &SCA_Grail::isEquip);
  eng::TypeRegistry::Register<SCA_GuideUpStage>("SCA_GuideUpStage")
      .Field("stageIndex", &SCA_GuideUpStage::stageIndex)
      .Field("isSet", &SCA_GuideUpStage::isSet);
  eng::TypeRegistry::Register<SCA_NextStage>("SCA_NextStage")
      .Field("disRange", &SCA_NextStage::disRange)
      .Field("nextStageNmae", &SCA_NextStage::nextStageNmae);
  eng::TypeRegistry::Register<TreasuresEntity>("TreasuresEntity")
      .Field("randomRate", &TreasuresEntity::randomRate)
      .Field("uid", &TreasuresEntity::uid)
      .Field("id", &TreasuresEntity::id)
      .Field("isGoods", &TreasuresEntity::isGoods)
      .Field("timeChest", &TreasuresEntity::timeChest)
      .Field("pLv", &TreasuresEntity::pLv)
      .Field("selfSize", &TreasuresEntity::selfSize);
}
