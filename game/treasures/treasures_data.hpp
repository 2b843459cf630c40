#pragma once
#include <memory>

/// One treasure. Thin until treasures are built: the trigger kinds the combat code raises.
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
};

/// One extra skill of a treasure. Thin until treasures are built.
class HitActionData {
 public:
  int id = 0;
  int lv = 0;
  float cd = 0;
};

/// Attribute sums of treasures by id. Thin until treasures are built.
class TreasuresAttr {
 public:
  float GetAttr(int i) const;
  void SetAttr(int i, float v);

 private:
  float values_[64] = {};
};
