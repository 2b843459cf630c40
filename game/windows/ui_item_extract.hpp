#pragma once
#include <memory>

class TreasuresData;

/// The extraction window. Thin until extraction is built: asking for it logs once and opens
/// nothing, so the tips that asked stay as they are.
class UI_ItemExtract {
 public:
  /// Would open extraction for the pickup `eUid`'s treasure; false: nothing opened.
  static bool Open(const std::shared_ptr<TreasuresData>& treasuresData, int eUid);
  /// Allows the log line again (ResetGameState).
  static void ResetForTests() { logged_ = false; }

 private:
  static inline bool logged_ = false;
};
