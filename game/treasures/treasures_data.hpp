#pragma once
#include <memory>

#include "engine/serial/dotnet_collections.hpp"
#include "game/config/treasure_tables.hpp"
#include "game/treasures/treasures_attr.hpp"
#include "game/treasures/treasures_dash_data.hpp"

class HitActionData;

/// One treasure: its row id and rank, its attributes, dash effects and extra skills. The fields
/// are the saved form, in this order; the rules that make and change them come with the
/// treasures.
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
  int lv = 0;  // rank 0 to 5
  int inherentID = 0;
  std::shared_ptr<TreasuresAttr> attr;
  /// Attribute ids, and per attribute 0 inherent, 1 raised, 2 plain or 3 cursed.
  eng::List<int> attrIDList;
  eng::List<int> attrStateList;
  eng::List<std::shared_ptr<TreasuresDashData>> dashList;
  eng::List<std::shared_ptr<HitActionData>> hitActionDataList;
  bool isDamnation = false;
  int damnationIndex = 0;  // the attribute index the curse takes
  bool isReLifeItem = false;

  TreasuresData() = default;
  TreasuresData(int _id, int _lv) : id(_id), lv(_lv) {}
  /// The Treasures row of `id`; null when the table lacks it.
  std::shared_ptr<const CFGName::Treasures> data() const;
  /// After a slot load: the saved parts that come from the tables follow the current tables.
  /// Here every dash effect reloads its record; the attribute set is kept as saved until the
  /// treasures' own rules come.
  void ReLoad();
};

/// One extra skill of a treasure. The fields are the saved form, in this order.
class HitActionData {
 public:
  /// The owning treasure: a back reference, so it does not keep its treasure alive.
  std::weak_ptr<TreasuresData> treasuresData;
  int id = 0;
  int lv = 0;
  bool isNewLv = false;
  float cd = 0;  // cooldown left
  int count = 0;
  float maxCD = 0;

  /// Parameter A of its `HitAction` row at its level, without attribute bonuses (base plus
  /// gain per level; the base alone at level -1). A missing row is logged and gives 0.
  float pct() const;
  /// Parameter slot 0 to 3 (A to D) of its `HitAction` row at level `_lv` (0: its own level,
  /// -1: the base alone), with the slot's treasure attributes when `isPlus` (null: the player's
  /// sums), rounded by the slot's rule. A missing row is logged and gives 0.
  float GetPara(int slot, bool isPlus, int _lv, const TreasuresAttr* treasuresAttr) const;
};
