#pragma once
#include "engine/serial/dotnet_collections.hpp"

/// Attribute values of treasures by attribute id: one treasure's, or the player's sums.
class TreasuresAttr {
 public:
  /// The attribute ids a new set holds, 0 to kCount - 1, each at 0.
  static constexpr int kCount = 30;

  /// Attribute id → value; the saved form.
  eng::Dictionary<int, float> attrDic;

  TreasuresAttr();
  /// The value of attribute `i`; 0 when the set has no entry for it.
  float GetAttr(int i) const;
  /// Stores `v` under attribute `i`, adding the entry when missing.
  void SetAttr(int i, float v) { attrDic.Set(i, v); }
};
