#pragma once
#include "game/treasures/composite_data_base.hpp"

/// A dash effect of a treasure: the parameter record of its `DashEffect` row at a level (the
/// treasure's rank). Saved with its treasure as plain data.
class TreasuresDashData : public CompositeDataBase {
 public:
  /// An empty record, for the save reader.
  TreasuresDashData() = default;
  /// The record of the `DashEffect` row of `id` at level `_lv`; a missing row leaves `id` -1
  /// and every parameter 0.
  TreasuresDashData(int id, int _lv);
  /// Copies the row of the record's own `id` into a fresh record, keeping the level (after a
  /// slot load, so saved records follow the current table).
  void ReLoad();
};
