#pragma once
#include <vector>

/// The slot save flow. Thin until slot saves are built: automatic saves are only recorded.
class SaveManager {
 public:
  /// Saves the slot when `isNow`, or when 30 s of game time have passed since the last save.
  /// Here: records the request in `autoSaveCalls`.
  static void AutoSaveData(bool isNow) { autoSaveCalls.push_back(isNow); }
  /// The `isNow` of every request so far, in order (tests clear it).
  static inline std::vector<bool> autoSaveCalls;
};
