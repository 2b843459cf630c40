#pragma once
#include "game/treasures/composite_data_base.hpp"

/// The talent tree window. Only its description record exists so far.
class UI_TalentTree {
 public:
  /// A talent's description: the parameter record of its `TalentTree` row at a level. The
  /// window shows `Describe(level, row.maxLv)`.
  class DescData : public CompositeDataBase {
   public:
    /// The record of the `TalentTree` row of `id` at level `_lv`; a missing row leaves `id` -1.
    DescData(int id, int _lv);
  };
};
