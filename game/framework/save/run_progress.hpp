#pragma once
#include <map>
#include <memory>
#include <vector>

#include "game/framework/save/run_time_save_data.hpp"

/// Run-progress save bodies the characters read. Thin until the run-progress saves are built.
class TalentTreeSaveData {
 public:
  /// The value of a bought talent at its level; 0 when not bought.
  static float GetTalentData(int id, int slot);
  /// Bought talent values by id (tests set them).
  static inline std::map<int, float> values;
  /// Places the start items of talent 101 on a fresh first stage. Thin until talents are built:
  /// records the id in `runTalentCalls`.
  static void RunTalent(int id) { runTalentCalls.push_back(id); }
  static inline std::vector<int> runTalentCalls;
};

class TreasuresData;

/// The treasures carried into the next cycle. Thin until the run-progress saves are built: the
/// chosen treasure per equipment slot, which tests set.
class FusionSaveData {
 public:
  /// The carried treasure chosen for `slot`, or null.
  static std::shared_ptr<TreasuresData> GetEquip(int slot);
  static inline std::map<int, std::shared_ptr<TreasuresData>> treasureEquipDic;
};

class UserSaveData {
 public:
  int gameBalance = 0;
  static inline std::shared_ptr<UserSaveData> body = std::make_shared<UserSaveData>();
};
