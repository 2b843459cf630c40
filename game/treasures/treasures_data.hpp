#pragma once
#include <memory>

#include "game/config/treasure_tables.hpp"

/// One treasure. Thin until treasures are built: the trigger kinds the combat code raises, its
/// id and rank, and its row.
class TreasuresData {
 public:
  enum class TriggerType {
    NULL_ = -1,
    ATK = 0,
    Shuriken = 1,
    Ninjutsh = 3,
    MeleeDMG = 4,
    KILL = 5,
    BEHIT = 6,
    DASH = 7,
    IISEN = 8,
    IISENHIT = 9,
    HITDMG = 10,
    HEAL_HP = 11,
    HEAL_MP = 12,
  };
  int id = 0;
  int lv = 0;

  TreasuresData() = default;
  TreasuresData(int _id, int _lv) : id(_id), lv(_lv) {}
  /// The Treasures row of `id`; null when the table lacks it.
  std::shared_ptr<const CFGName::Treasures> data() const;
};

/// One extra skill of a treasure. Thin until treasures are built.
class HitActionData {
 public:
  int id = 0;
  int lv = 0;
  float cd = 0;

  /// Parameter A of its `HitAction` row at its level, without attribute bonuses (base plus
  /// gain per level; the base alone at level -1). A missing row is logged and gives 0.
  float pct() const;
};

/// Attribute sums of treasures by id. Thin until treasures are built.
class TreasuresAttr {
 public:
  float GetAttr(int i) const;
  void SetAttr(int i, float v);

 private:
  float values_[64] = {};
};
