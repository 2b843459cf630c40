#pragma once
#include <functional>
#include <vector>

#include "game/config/char_tables.hpp"

/// The rolls a dying monster's drops take, in the order they are taken. Play uses the game's
/// random source; tests hand in a script.
struct DropRolls {
  /// Uniform int in [a, b).
  std::function<int(int, int)> Int;
  /// Uniform float in [a, b].
  std::function<float(float, float)> Float;

  /// The rolls of the game's random source.
  static DropRolls Game();
};

/// What a dying monster drops, before anything is spawned.
struct DeathDrops {
  int souls = 0;
  /// Gold paid out in coins; 0 for none.
  int gold = 0;
  /// High-rank drops (rank above 3) come one pickup every 0.1 s and in coins split by 40.
  bool isDelay = false;
  int nextCount = 10;
  /// One entry per treasure, in drop order: the target level it is drawn at (-1: any).
  std::vector<int> treasureLevels;
};

/// Souls by monster rank before the endless and talent factors (0 outside ranks 0 to 5).
int RankSouls(int rank);

/// Decides the drops of monster `eid` with the enemy row `row` from the run (endless mode, stage,
/// talents 105 and 106, treasure attribute 3) and `rolls`. A missing price row for the stage's
/// level is logged and pays no gold; treasures are decided all the same.
DeathDrops RollDeathDrops(const CFGName::EnemyData& row, int eid, const DropRolls& rolls);
