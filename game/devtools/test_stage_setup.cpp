/*
 * Gives a fresh test run its configured equipment, starting amounts and ready skills, once.
 * OnCreate closes the `done_` latch for a continued run; otherwise OnFirstFrame and then OnFrame
 * poll Ready and call SetUp when it passes. SetUp works in a fixed order: treasures, weapon
 * extras, a restart of the player's run data, the starting amounts on top of it, and last the
 * set-up of a registered player, which picks up the result.
 */
#include "game/devtools/test_stage_setup.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/levels/frozen_monster_event_box.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace {

// The run is set up and the player is not switched off for its start (setting up a switched-off
// character finds none of its animators).
bool Ready() {
  if (!BattleManager::isInit) return false;
  PlayerController* pc = PlayerController::instance();
  CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
  // Having no player counts as ready, so SetUp still equips the treasures and logs the missing
  // controller instead of being polled for ever.
  return !player || player->sceneObject()->IsActiveInTree();
}

}  // namespace

void TestStageSetup::OnCreate() { done_ = LevelSaveData::isLoad; }

void TestStageSetup::OnFirstFrame() {
  if (!done_ && Ready()) SetUp();
}

void TestStageSetup::OnFrame() {
  if (!done_ && Ready()) SetUp();
}

void TestStageSetup::SetUp() {
  if (done_) return;
  // Closed before any work, so a run that ends early for want of a PlayerController is not
  // repeated on the next frame.
  done_ = true;
  for (int id : {mujutsuTreasure, ninjutsuTreasure}) {
    if (id <= 0) continue;
    auto treasure = TreasuresData::Create(id, 0);
    if (treasure->data())
      TreasuresManager::Add(treasure, false);
    else
      eng::LogError("TestStageSetup: no Treasures row for treasure " + std::to_string(id) + "; it stays unequipped");
  }
  if (auto weapon = TreasuresManager::GetTreasuresData(0); weapon && weapon->attr && !attrIds.empty()) {
    // Stops at the shorter list: three ids with two values change two attributes. Each value is
    // added to what the weapon already has.
    for (std::size_t i = 0; i < attrIds.size() && i < attrValues.size(); ++i)
      weapon->attr->SetAttr(attrIds[i], weapon->attr->GetAttr(attrIds[i]) + attrValues[i]);
    TreasuresManager::UpAttr();
  }
  if (auto weapon = TreasuresManager::GetTreasuresData(0); weapon && !hitActions.empty()) {
    for (int id : hitActions) {
      if (Configs::hitAction.Item(id))
        weapon->hitActionDataList.Add(std::make_shared<HitActionData>(id, 0, weapon));
      else
        eng::LogError("TestStageSetup: no HitAction row for hit action " + std::to_string(id) + "; left out");
    }
    TreasuresManager::UpExSkill();
  }
  // The run data starts again over the equipment, as a first stage's set-up would have it.
  PlayerData::init();
  PlayerData::UpSkillData();
  // Must follow the init above, which starts the run data again.
  if (startNP > 0) PlayerData::AddNP(startNP);
  if (startDemonBlod > 0 && LevelSaveData::body)
    LevelSaveData::body->demonBlod = std::min(startDemonBlod, FrozenMonsterEventBox::kFullGauge);
  if (readySkills)
    for (const auto& [slot, skill] : PlayerData::skillDic())
      if (skill) skill->nowCD = 0;
  PlayerController* pc = PlayerController::instance();
  if (!pc) {
    eng::LogError("TestStageSetup: no character carries a PlayerController");
    return;
  }
  // A player the battle manager has registered already takes the new run data.
  if (CharacterEntity* player = pc->entity.Get(); player && player->entityData)
    for (const auto& r : BattleManager::entityList)
      if (r.Get() == player) player->initChar(false, player->uid());
}
