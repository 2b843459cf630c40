#pragma once
#include <string>

#include "game/config/config_types.hpp"
#include "game/config/game_tables.hpp"
#include "game/config/treasure_tables.hpp"

class TreasuresAttr;

/// A level-scaled parameter record: up to four numeric slots A to D (0 to 3), each with a base
/// value, a gain per level or a value per level, an optional bonus from treasure attributes, a
/// rounding kind and a display kind, and a description template whose "[A]" to "[D]" they fill.
/// Built over a `DashEffect` row (`TreasuresDashData`) or a `TalentTree` row
/// (`UI_TalentTree::DescData`) by copying the row's same-named columns.
///
/// Wherever an attribute set may be given, null means the player's sums. Main thread only.
class CompositeDataBase {
 public:
  /// The parameter record; the field order is its saved form.
  struct DataBody {
    int id = -1;  // the row copied; -1 until one is
    int describeID = 0;
    CFGName::IntArray typeA, typeB, typeC, typeD;        // attribute ids raising each slot; none: no bonus
    float paraA = 0, paraB = 0, paraC = 0, paraD = 0;    // values at level 0
    float upA = 0, upB = 0, upC = 0, upD = 0;            // gains per level
    CFGName::FloatArray ar_paraA, ar_paraB;              // values per level; none: para + up × level
    float maxA = 0, maxB = 0, maxC = 0, maxD = 0;        // copied; no rule reads them
    int checkA = 0, checkB = 0, checkC = 0, checkD = 0;  // rounding kinds
    int showA = 0, showB = 0, showC = 0, showD = 0;      // display kinds
    float plusRate = 0;                                  // share of each attribute that slot A receives

    /// Copies the columns a dash effect has: everything but the per-level arrays.
    void init(const CFGName::DashEffect& row);
    /// The same columns of a hit action.
    void init(const CFGName::HitAction& row);
    /// Copies the columns a talent has: id, describeID, the attribute ids, the per-level arrays
    /// of A and B and the display kinds. Its `paraC` and `paraD` are arrays, which do not fit
    /// single values, so slots C and D of a talent stay 0 and no rounding applies to any slot.
    void init(const CFGName::TalentTree& row);
  };

  DataBody data;
  int lv = 0;

  CompositeDataBase() = default;
  virtual ~CompositeDataBase() = default;

  /// Replaces `data` by a fresh record filled from `row`; a null row copies nothing (`id` -1).
  template <class Row>
  void init(const Row* row) {
    data = DataBody{};
    if (row) data.init(*row);
  }

  int id() const { return data.id; }

  /// The value of `slot` at level `_lv` (0 asks for the record's own level, -1 means level 0):
  /// base + gain × level, times 1 + the slot's attributes (slot A: each times `plusRate`) when
  /// `isPlus`, then rounded by the slot's kind. A level the slot's per-level values do not
  /// cover is logged and gives 0. Slots outside 0 to 3 give 0.
  float GetPara(int slot, bool isPlus, int _lv, const TreasuresAttr* treasuresAttr) const;
  /// Rounds `p` by the slot's kind: 1 ceiling ≥ 0, 2 floor ≥ 1, 3 ceiling ≥ 1 (each through a
  /// saturating 32-bit integer); other kinds and slots leave it.
  void CheckPara(float& p, int slot) const;
  /// The slot's value as display text by its display kind: 0 whole number rounded down, 1
  /// percentage of the value rounded to three decimals ("12.3%"), 2 one decimal, 3 absolute
  /// value; other kinds "[错误配置]". Slots outside 0 to 3 use kind 0.
  std::string GetShowPara(int slot, bool isPlus, int _lv, const TreasuresAttr* treasuresAttr) const;
  /// The description with every placeholder filled as "<color=#FFB400>" base "(current)"
  /// "</color>", the bracket only when attributes change the value; with `newAttr`, the current
  /// value gains " -> " and the value under `newAttr`, green when larger, red otherwise.
  std::string Describe(int _lv, const TreasuresAttr* treasuresAttr, const TreasuresAttr* newAttr) const;
  /// The description of a levelled record (the talent window): the value at the learned level
  /// (`_lv` − 1, or `_lv` when 0) and, below `maxLv`, a comparison with the level `_lv`.
  std::string Describe(int _lv, int maxLv) const;
};
