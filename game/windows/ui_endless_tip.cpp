#include "game/windows/ui_endless_tip.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/levels/run_time_save_data.hpp"

UI_EndlessTip* UI_EndlessTip::instance() { return eng::Scene::FindFirst<UI_EndlessTip>(); }

void UI_EndlessTip::OnFrame() {
  RunTimeSaveData& run = *RunTimeSaveData::body;
  if (run.countDown <= 0) return;
  PlayerController* pc = PlayerController::instance();
  CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
  if (!player || player->isDeath) return;
  run.countDown -= eng::Clock::frameDelta;
  if (run.countDown > 0) return;
  run.countDown = 0;
  if (run.nowWave < run.maxWave)
    BattleManager::EndlessNextWave();
  else
    player->Death(nullptr);
}
