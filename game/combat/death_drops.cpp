/*
 * Works out what a dying monster leaves behind without spawning anything. Souls are decided first,
 * then gold, then treasures, and the rolls are taken in that order. Without a level save the run
 * counts as stage 0 outside the endless mode.
 */
#include "game/combat/death_drops.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_data.hpp"

namespace {

constexpr int kSoulChance = 10;         // a roll in [0, 100) at most this drops souls (ranks 0 to 2)
constexpr int kEndlessSoulChance = 20;  // the same in the endless mode
constexpr int kGoldSkipAbove = 30;      // monsters with row gold at most 1 skip gold above this roll
constexpr float kGoldFactor = 0.2f;
constexpr int kTreasureRank = 4;
constexpr int kHighRank = 3;  // ranks above drop delayed and in coins split by 40

}  // namespace

DropRolls DropRolls::Game() {
  return {[](int a, int b) { return eng::Random::Range(a, b); },
          [](float a, float b) { return eng::Random::Range(a, b); }};
}

int RankSouls(int rank) {
  constexpr int kSouls[] = {1, 1, 2, 3, 10, 20};
  return rank >= 0 && rank <= 5 ? kSouls[rank] : 0;
}

DeathDrops RollDeathDrops(const CFGName::EnemyData& row, int eid, const DropRolls& rolls) {
  DeathDrops out;
  const LevelSaveData* level = LevelSaveData::body.get();
  const bool endless = level && level->isEndless;
  const int stage = level ? level->stage() : 0;
  out.isDelay = row.rank > kHighRank;
  out.nextCount = out.isDelay ? 40 : 10;

  const int r = rolls.Int(0, 100);
  // Rolls 0 to 10 pass, 11 in 100, or 0 to 20 in the endless mode. Ranks 3 and up pass whatever
  // the roll, which is still taken.
  if (r <= (endless ? kEndlessSoulChance : kSoulChance) || row.rank >= 3) {
    float s = static_cast<float>(RankSouls(row.rank));
    if (endless && row.rank >= 3) s *= 1.5f;
    // Fractions round up: rank 3 in the endless mode gives 3 * 1.5 = 4.5, so 5 souls without the
    // talent.
    out.souls = eng::SaturatingInt(std::ceil(s * (1 + TalentTreeSaveData::GetTalentData(106, 0))));
  }

  // The roll is taken only for row gold of 1 or less, so the number of rolls varies by monster.
  if (row.gold <= 1 && rolls.Int(0, 100) > kGoldSkipAbove) return out;

  const int lv = std::min(stage, 5);
  if (auto price = Configs::treasuresPrice.Item(lv)) {
    // Price 100, row gold 2 and a roll of 1.0 give 1.0 * (100 * 0.2) * 2 = 40 before the bonuses.
    float g = rolls.Float(0.8f, 1.2f) * (static_cast<float>(price->cost) * kGoldFactor) * row.gold;
    if (g > 0) {
      g *= (1 + TalentTreeSaveData::GetTalentData(105, 0)) * (1 + PlayerData::treasuresAttr().GetAttr(3));
      out.gold = std::max(eng::SaturatingInt(std::trunc(g)), 0);
    }
  } else {
    eng::LogError("TreasuresPrice: no row for level " + std::to_string(lv) + "; monster " + std::to_string(eid) +
                  " drops no gold");
  }

  if (!endless && row.rank >= kTreasureRank) {
    // Stages above 5 share level 5, so stage 7 asks for a level 6 treasure.
    out.treasureLevels.push_back(lv + 1);
    if (eid < 1000) out.treasureLevels.push_back(-1);
  }
  return out;
}
