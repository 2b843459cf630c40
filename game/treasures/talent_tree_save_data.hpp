#pragma once
#include "engine/serial/dotnet_collections.hpp"
#include "game/framework/save_body.hpp"

/// Talent levels bought in the slot, and the talent rules: costs, preconditions and the
/// per-level values every talent effect is read through (`GetTalentData`).
class TalentTreeSaveData {
 public:
  // The saved form, in this order.
  eng::Dictionary<int, int> talentDic;    // talent id → level bought
  eng::Dictionary<int, int> talentLvDic;  // tree type → levels bought in it

  static inline const SaveBody<TalentTreeSaveData> body{};

  /// `lv` becomes the level bought of talent `id` (0 when none); true when above 0.
  static bool isAcquire(int id, int& lv);
  /// The value of a bought talent at its level L: slot 0 its row's `ar_paraA`[L - 1], slot 1
  /// `ar_paraB`[L - 1]; 0 when not bought, for other slots, and (logged) when the row lacks
  /// the value.
  static float GetTalentData(int id, int slot);
  /// Souls for the next level: `cost` + level × `plusCost`.
  static int GetCost(int id);
  /// Levels bought in tree `type`.
  static int GetTalentTreeLv(int type);
  /// Whether the next level may be bought: the tree has `unLock` levels, every precondition is
  /// at its `maxLv`, and the talent is below its own.
  static bool isCanAcquire(int id);
  /// Buys one level, paying its souls unless `isTest`; nothing at `maxLv`. Checks neither the
  /// preconditions nor the balance (the talent window does).
  static void Acquire(int id, bool isTest);
  /// Talent 101 on a fresh "Level_1" outside the endless mode: the starting treasures at the
  /// children of "StartItems" (102 their ranks, 103 their count).
  static void RunTalent(int id);
};
