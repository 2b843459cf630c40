#pragma once
#include <memory>
#include <string>

#include "game/config/treasure_tables.hpp"
#include "game/framework/my_vector3.hpp"

class TreasuresAttr;

/// The equipped shuriken: damage rate, stock size and recharge time, from its Bullets row, its
/// rank and the treasure attributes. The fields are the saved form, in this order. Wherever an
/// attribute set may be given, null means the player's sums. A missing row (logged at
/// construction) reads as zeros, so the stock is 1 and the damage 0.
class BulletData {
 public:
  int lv = 0;             // the shuriken treasure's rank
  int id = 0;             // Bullets row id
  float size = 1;         // the barrage step's bomb size
  bool isCharge = false;  // saved, not read in play
  float shotSpd = 0;      // copied from the row; saved, not read in play
  MyVector3 bulletPos;    // launch offset

  /// An empty record, for the save reader.
  BulletData() = default;
  /// The shuriken of row `id` at rank `lv`.
  BulletData(int _id, int _lv);

  /// The Bullets row of `id`; null when the table lacks it.
  std::shared_ptr<const CFGName::Bullets> data() const;
  /// Row `pct` + row `upPct` × `lv`.
  float pct() const;
  /// `pct` × (1 + attribute 19).
  float GetPct(const TreasuresAttr* attrs = nullptr) const;
  /// Stock size without attributes: whole talent 206 + whole (row `capacity` + `capacityUp` × lv).
  int capacity() const;
  /// Whole (1 + attribute 9 for row type 1, else 23) × capacity, at least 1.
  int GetCapacity(const TreasuresAttr* attrs = nullptr) const;
  int useCapacity() const { return GetCapacity(nullptr); }
  /// Row `chargeTime`: seconds to recharge one shuriken.
  float chargeTime() const;
  /// Row `chargeTime` / (1 + attribute 10).
  float GetChargeTime(const TreasuresAttr* attrs = nullptr) const;
  float useChargeTime() const { return GetChargeTime(nullptr); }
  /// The shuriken's object template name; empty without a row.
  std::string templateName() const;
};
