// The treasure effects at work in the test stage with the player and 50 monsters: a hit on the
// player with every being-hit effect ready (area debuffs on every monster near, the last stand),
// and a player's melee hit with every melee and hit-damage effect worn and ready, each with its
// nested triggers. Between runs (untimed) 1.5 s of play pass, so the spawned effects are back in
// the pool as they would be when the cooldowns come round, and the cooldowns, counters, buffs and
// gauges are put back.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_data.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace {

void Wear(const std::vector<int>& ids) {
  auto& list = TreasuresManager::hitActList();
  list.clear();
  for (int id : ids) list.Add(std::make_shared<HitActionData>(id, 0, std::weak_ptr<TreasuresData>{}));
}

void AllReady() {
  for (const auto& h : TreasuresManager::hitActList()) h->cd = 0, h->count = 0;
}

CharacterEntity* Player() { return TreasuresManager::self(); }

void Sturdy(CharacterEntity& c) {
  EntityData& e = *c.entityData;
  e.charData.hpMax = e.charData.hp = e.battleDatas.hpMax = e.battleDatas.hp = 1.0e9f;
}

void BM_BeingHitWithEveryEffectReady(benchmark::State& state) {
  bench_support::MonsterStage stage("ashblade_bench_treasures_behit");
  CharacterEntity* player = Player();
  if (!stage.ok() || !player) {
    state.SkipWithError("the stage did not start");
    return;
  }
  Wear({5031, 5032, 5033, 5034, 5036});
  const std::vector<CharacterEntity*> hit{player};
  for (auto _ : state) {
    state.PauseTiming();
    stage.Frames(75);
    AllReady();
    player->GetBuffList().clear();
    player->entityData->battleDatas.hp = player->hpMax() * 0.2f;  // under the last stand's line
    state.ResumeTiming();
    TreasuresManager::RunTrigger(TreasuresData::TriggerType::BEHIT, nullptr, hit);
  }
}
// Each hit waits 75 untimed frames for the effects' cooldowns, so a fixed count keeps the run short.
BENCHMARK(BM_BeingHitWithEveryEffectReady)->Unit(benchmark::kMicrosecond)->Iterations(100);

void BM_MeleeHitWithEveryMeleeEffectReady(benchmark::State& state) {
  bench_support::MonsterStage stage("ashblade_bench_treasures_melee");
  CharacterEntity* player = Player();
  CharacterEntity* target = nullptr;
  for (const auto& r : BattleManager::entityList)
    if (CharacterEntity* c = r.Get(); c && c->teamId != 0 && !target) target = c;
  if (!stage.ok() || !player || !target) {
    state.SkipWithError("the stage did not start");
    return;
  }
  Wear({5035, 5001, 5004, 5007, 5017, 5008, 5010});
  for (const auto& r : BattleManager::entityList)
    if (CharacterEntity* c = r.Get(); c && c->teamId != 0) Sturdy(*c);
  const std::vector<CharacterEntity*> hit{target};
  auto aged = [target](int id, const char* text) {
    if (auto b = target->AddBuff(id, false, nullptr)) b->datas = {text}, b->duration = 3, b->maxDuration = 4;
  };
  for (auto _ : state) {
    state.PauseTiming();
    stage.Frames(75);
    AllReady();
    // A count at its threshold, so the knife storm launches; bleeds, a weakness and a mark that
    // have run a while, so the burst, the MP gain and the pursuit fire; a full NP gauge.
    for (const auto& h : TreasuresManager::hitActList())
      if (h->id == 5017) h->count = static_cast<int>(h->paraB());
    target->GetBuffList().clear();
    aged(500004, "HP(-10)");
    aged(1010, "DMG(-20%)");
    aged(1004, "BEDMG(20%)");
    PlayerData::body->np = PlayerData::body->npMax;
    state.ResumeTiming();
    TreasuresManager::RunTrigger(TreasuresData::TriggerType::MeleeDMG, nullptr, hit);
    TreasuresManager::RunTrigger(TreasuresData::TriggerType::HITDMG, nullptr, hit);
  }
}
BENCHMARK(BM_MeleeHitWithEveryMeleeEffectReady)->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace
