/*
 * Keeps the run's player state: level stats, NP gauge, shuriken, buffs and skill slots. The state
 * lives in one shared body, and stat and shuriken changes are passed on to the scene's character
 * when there is one. Treasure levels add up to the player's level in UpLv, and equipped treasures
 * fill the skill slots in UpSkillData. UpLv calls UpShuriken, which ends in UpMp, so a level
 * change refreshes the stock too.
 */
#include "game/combat/player_data.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_controller.hpp"
#include "game/config/configs.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace {

// The player's character, or null when the scene has none (a menu scene, a test).
CharacterEntity* PlayerChar() {
  PlayerController* pc = PlayerController::instance();
  CharacterEntity* c = pc ? pc->entity.Get() : nullptr;
  return c && c->entityData ? c : nullptr;
}

// The stats of the PlayerData row of `level`; a missing row is logged and keeps `fallback`.
Datas LevelStats(int level, const Datas& fallback) {
  if (auto row = Configs::playerData.Item(level)) return row->datas;
  eng::LogError("PlayerData: no row for player level " + std::to_string(level));
  return fallback;
}

// The skill of the treasure in `treasure`, or null (logged when the treasure's rows are broken).
std::shared_ptr<SkillBase> SkillOf(const std::shared_ptr<TreasuresData>& treasure) {
  if (!treasure) return nullptr;
  auto row = treasure->data();
  if (!row) {
    eng::LogError("UpSkillData: no Treasures row for treasure " + std::to_string(treasure->id));
    return nullptr;
  }
  auto skillRow = Configs::treasuresSkill.Item(row->skill);
  if (!skillRow) {
    eng::LogError("UpSkillData: no TreasuresSkill row " + std::to_string(row->skill) + " for treasure " +
                  std::to_string(treasure->id));
    return nullptr;
  }
  return std::make_shared<SkillBase>(std::move(skillRow), treasure->lv);
}

}  // namespace

eng::Dictionary<int, std::shared_ptr<SkillBase>>& PlayerData::skillDic() { return body->_skillDic; }

TreasuresAttr& PlayerData::treasuresAttr() { return TreasuresManager::treasuresAttr(); }

void PlayerData::init() {
  PlayerData& d = *body;
  d._skillDic.Clear();
  d.playerData = LevelStats(0, Datas());
  d.np = 0;
  d.npMax = 100;
  UpShuriken(0, 0, false);
  d.playerData.mp = std::trunc(d.playerData.mpMax);
  UpLv();
  d.reviveCount = eng::SaturatingInt(TalentTreeSaveData::GetTalentData(212, 0));
}

void PlayerData::UpShuriken(int id, int lv, bool) {
  PlayerData& d = *body;
  d.bulletData = std::make_shared<BulletData>(id, lv);
  d.playerData.mpMax = static_cast<float>(d.bulletData->capacity());
  CharacterEntity* c = PlayerChar();
  if (c) c->HealMP(0);
  d.playerData.mp = std::trunc(d.playerData.mp);
  if (c) c->bulletData = d.bulletData;
  UpMp();
}

void PlayerData::UpMp() {
  const PlayerData& d = *body;
  CharacterEntity* c = PlayerChar();
  if (!d.bulletData || !c) return;
  // The character's limit comes from useCapacity, while the run's own mpMax comes from capacity.
  // Base and battle stats are both written so that they agree on it.
  const float stock = static_cast<float>(d.bulletData->useCapacity());
  c->entityData->charData.mpMax = stock;
  c->entityData->battleDatas.mpMax = stock;
  c->HealMP(0);
}

void PlayerData::FixedUpdate() {
  // Only slots 0 and 1 count down here. A cooldown may run below zero, which still reads as ready
  // because casting tests for 0 or less.
  for (int slot : {0, 1})
    if (auto* s = body->_skillDic.Find(slot); s && *s) (*s)->nowCD -= eng::Clock::fixedDelta;
}

bool PlayerData::isCanNP(float v, bool isMins) {
  PlayerData& d = *body;
  // An exact match is enough: with 30 NP a cost of 30 passes. A failed test deducts nothing.
  if (d.np < v) return false;
  if (isMins) d.np -= v;
  return true;
}

void PlayerData::AddNP(float p) {
  PlayerData& d = *body;
  // The bonus applies to gains only: with an attribute of 0.2, adding 10 gives 12 while removing
  // 10 takes 10.
  const float factor = p > 0 ? 1 + treasuresAttr().GetAttr(12) : 1.0f;
  d.np = std::clamp(d.np + factor * p, 0.0f, d.npMax);
}

void PlayerData::UpLv() {
  PlayerData& d = *body;
  int level = 0;
  // A level 0 treasure counts as one, so treasures at levels 0 and 2 make player level 4.
  for (const auto& [slot, treasure] : TreasuresManager::treasureDic())
    if (treasure) level += treasure->lv + 1;
  d.lv = level;

  CharacterEntity* c = PlayerChar();
  const float hpPct = c ? c->hpPct() : 0.0f;
  // The level's stats have no stock (the shuriken brings it), so the recomputation below would
  // empty the stock in passing; the shuriken in hand stays as it was.
  const float mp = c ? c->mp() : 0.0f;
  d.playerData = LevelStats(d.lv, d.playerData);
  d.playerData.hpMax += TalentTreeSaveData::GetTalentData(210, 0);
  d.playerData.atk += TalentTreeSaveData::GetTalentData(211, 0);
  if (c) {
    c->entityData->charData = d.playerData;
    c->entityData->battleDatas.hp = hpPct * c->entityData->battleDatas.hpMax;
    c->UpBuff(-1);  // the buffs apply over the new base stats
  }
  if (d.bulletData) UpShuriken(d.bulletData->id, d.bulletData->lv, false);
  if (c) c->entityData->battleDatas.mp = std::min(std::trunc(mp), c->mpMax());
}

void PlayerData::UpBuff() {
  // The pointer is shared and the list is not copied, so a buff added through either holder is
  // seen by both.
  if (CharacterEntity* c = PlayerChar()) body->buffList = c->entityData->SharedBuffList();
}

void PlayerData::UpSkillData() {
  auto& slots = body->_skillDic;
  struct Source {
    int slot;
    std::shared_ptr<TreasuresData> treasure;
    int mainSlot;  // the slot a companion stands beside; -1 for a main slot
  };
  // Main slots come before their companions, so slots 0 and 1 are already up to date when slots 2
  // and 3 compare cooldowns with them.
  const Source sources[] = {{0, TreasuresManager::GetTreasuresData(0), -1},
                            {1, TreasuresManager::GetTreasuresData(2), -1},
                            {2, FusionSaveData::GetEquip(0), 0},
                            {3, FusionSaveData::GetEquip(2), 1}};
  for (const Source& src : sources) {
    std::shared_ptr<SkillBase> fresh = SkillOf(src.treasure);
    if (!fresh) {
      slots.Remove(src.slot);
      continue;
    }
    fresh->effectRate = 1;
    // A main cooldown of 10 s beside a companion's 20 s gives 0.1 + 0.9 * 0.5 = 0.55, and equal
    // cooldowns give 1. Without a main skill the rate stays 1.
    if (src.mainSlot >= 0)
      if (const auto* main = slots.Find(src.mainSlot); main && *main)
        fresh->effectRate = 0.1f + 0.9f * ((*main)->cd() / fresh->cd());
    // A newly placed skill starts on full cooldown. One with the same id and level keeps its
    // stored object and running cooldown, so calling this again does not reset it.
    fresh->nowCD = fresh->cd();
    std::shared_ptr<SkillBase>* stored = slots.Find(src.slot);
    if (!stored || !*stored) {
      slots.Set(src.slot, fresh);
    } else if ((*stored)->id() != fresh->id() || (*stored)->lv != fresh->lv) {
      *stored = fresh;
    }
    // The rate is copied even to a kept skill, since its main may have changed.
    slots.Find(src.slot)->get()->effectRate = fresh->effectRate;
  }
}
