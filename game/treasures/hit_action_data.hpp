#pragma once
#include <memory>
#include <string>

#include "game/config/treasure_tables.hpp"

class TreasuresData;
class TreasuresAttr;

/// One extra skill of a treasure: a `HitAction` row at a level, with the running cooldown and
/// hit counter the trigger dispatch keeps. The fields are the saved form, in this order.
///
/// Wherever an attribute set may be given, null means the player's sums. Main thread only.
class HitActionData {
 public:
  /// The treasure it came from: a back reference, so it keeps nothing alive.
  std::weak_ptr<TreasuresData> treasuresData;
  int id = 0;
  int lv = 0;  // -1 counts as level 0
  /// The level was raised by merging the same hit action of several worn treasures.
  bool isNewLv = false;
  float cd = 0;  // cooldown left; ready at 0 or below
  int count = 0;
  float maxCD = 0;  // length of the cooldown last started

  /// An empty record, for the save reader.
  HitActionData() = default;
  /// A ready record (`maxCD` 1) of hit action `_id` at level `_lv`.
  HitActionData(int _id, int _lv, std::weak_ptr<TreasuresData> _treasuresData);

  /// The `HitAction` row of `id`; null when the table lacks it.
  std::shared_ptr<const CFGName::HitAction> data() const;
  /// The cooldown length under `treasuresAttr`: the row's `cd` times the reduction of its
  /// `cdType` (0 by attribute 14, 1 by 7, 2 half of each) less attribute 13. No lower bound here;
  /// the equipment caps the attributes. A missing row is logged and gives 0.
  float GetCD(const TreasuresAttr* treasuresAttr) const;
  /// `GetCD` with the player's sums; what a started cooldown runs for.
  float runCd() const { return GetCD(nullptr); }
  /// Parameter slot 0 to 3 (A to D): base + gain × level, times 1 + the slot's attributes (slot
  /// A: each times `plusRate`) when `isPlus`, rounded by the slot's check kind. The level is 0
  /// for a record at level -1, else `_lv` when it is not 0, else the record's own. Other slots
  /// give 0; a missing row is logged and gives 0.
  float GetPara(int slot, bool isPlus, int _lv, const TreasuresAttr* treasuresAttr) const;
  /// Rounds `p` by the slot's check kind: 1 ceiling ≥ 0, 2 floor ≥ 1, 3 ceiling ≥ 1.
  void CheckPara(float& p, int slot) const;
  float pct() const { return GetPara(0, false, 0, nullptr); }
  float paraA() const { return GetPara(0, true, 0, nullptr); }
  float paraB() const { return GetPara(1, true, 0, nullptr); }
  float paraC() const { return GetPara(2, true, 0, nullptr); }
  /// The slot's value as text by its display kind: 0 whole number rounded down, 1 percentage of
  /// the value at three decimals with one decimal ("12.3%"), 2 one decimal, 3 absolute value
  /// with one decimal, any other "[错误配置]". Slots outside 0 to 3 show the whole number.
  std::string GetShowPara(int slot, bool isPlus, int _lv, const TreasuresAttr* treasuresAttr) const;
  /// The description with "[A]" to "[D]" filled: the base value, in brackets the value under
  /// `treasuresAttr` when it differs, and with `newAttr` the change to its value (green when it
  /// grows, else red).
  std::string Describe(int _lv, const TreasuresAttr* treasuresAttr, const TreasuresAttr* newAttr) const;
};
