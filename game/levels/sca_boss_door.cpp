/*
 * Works in two phases: until a boss list is set, OnFrame looks for `bossEid` among the battle's
 * entities against a time limit; after that it only watches the listed bosses.
 */
#include "game/levels/sca_boss_door.hpp"

#include <utility>

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/audio_manager.hpp"

void SCA_BOSS_Door::SetBoss(std::vector<eng::Ref<CharacterEntity>> list) {
  boss = std::move(list);
  bossSet_ = true;
}

void SCA_BOSS_Door::OnFrame() {
  if (!bossSet_) {
    if (!isDeath)
      for (const auto& r : BattleManager::entityList)
        if (CharacterEntity* c = r.Get(); c && c->eid == bossEid) {
          SetBoss({r});
          break;
        }
    findTime += eng::Clock::frameDelta;
    if (findTime > kGiveUpTime) Open();
    return;
  }
  // Without the empty check the loop below would find nobody alive and open the door at once.
  if (boss.empty() || isDeath) return;
  for (const auto& r : boss)
    if (const CharacterEntity* c = r.Get(); c && !c->isDeath) return;
  Open();
}

void SCA_BOSS_Door::Open() {
  isDeath = true;
  sceneObject()->SetActive(false);
  AudioManager::StopBGM(1);
}
