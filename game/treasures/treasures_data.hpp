#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/serial/dotnet_collections.hpp"
#include "game/config/treasure_tables.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/treasures_attr.hpp"
#include "game/treasures/treasures_dash_data.hpp"

/// One treasure: a `Treasures` row at a rank 0 to 5 and what was rolled for it once, when it
/// came into being (`Create`): attributes with a possible curse on one, the dash effects of a
/// dash treasure and the extra skills. Afterwards it is data that travels between the ground,
/// chests, the shop, the equipment, the fusion bag and the slot save. The fields are the saved
/// form, in this order. Main thread only.
class TreasuresData : public std::enable_shared_from_this<TreasuresData> {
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
  /// The story paper: rolls nothing, has no `Treasures` row and no attribute set.
  static constexpr int bookID = 10970174;
  static constexpr std::array<const char*, 6> LV_NAME = {"I", "II", "III", "IV", "V", "VI"};

  int id = 0;
  int lv = 0;  // rank 0 to 5
  int inherentID = 0;
  std::shared_ptr<TreasuresAttr> attr;  // null for the story paper
  /// Attribute ids in display order, and per attribute 0 inherent, 1 raised, 2 plain or 3 cursed.
  eng::List<int> attrIDList;
  eng::List<int> attrStateList;
  eng::List<std::shared_ptr<TreasuresDashData>> dashList;
  eng::List<std::shared_ptr<HitActionData>> hitActionDataList;
  bool isDamnation = false;
  int damnationIndex = 0;  // position of the cursed attribute in attrIDList; -1 once rolled uncursed
  bool isReLifeItem = false;

  /// An empty record, for the save reader.
  TreasuresData() = default;
  /// A record of row `_id` at rank `_lv` with nothing rolled, for the save reader and fixtures.
  /// A treasure that comes into being is made by `Create`.
  TreasuresData(int _id, int _lv) : id(_id), lv(_lv) {}
  /// A new treasure of row `_id` at rank `_lv`, rolled: curse, attributes, dash effects and hit
  /// actions, each draw from eng::Random. A row the roll needs and lacks is logged and that part
  /// of the roll is skipped.
  static std::shared_ptr<TreasuresData> Create(int _id, int _lv);

  /// The `Treasures` row of `id`; null when the table lacks it (always for the story paper).
  std::shared_ptr<const CFGName::Treasures> data() const;
  /// "I" to "VI" by rank, a rank outside 0 to 5 clamped.
  const char* lvName() const;
  /// The rank's price times the type's factor; 0 (logged) without a row.
  int truePrice() const;
  /// The shop price: `truePrice` less the share of talent 108.
  int price() const;
  int sellPrice() const;

  /// The number of random attributes for the rank and type.
  int GetAttrCount() const;
  /// Value and state of attribute `attrID` at position `index` of `treData`: 0 when the treasure
  /// has no such attribute; raised by a quarter when favoured by its group or lifted by a curse
  /// on another one, scaled by type, and halved and negated at the cursed position.
  static float GetAttr(int attrID, int index, const TreasuresData& treData, int& attrState);
  /// A new treasure with the same values and its own lists and attribute set; the dash-effect and
  /// hit-action records are the same objects as this one's.
  std::shared_ptr<TreasuresData> Copy() const;
  /// Recomputes `attr` from `attrIDList` and reloads every dash effect from the current tables
  /// (after a slot load). Draws nothing. A treasure whose row vanished, whose rank is out of
  /// range or whose lists differ in length is logged and its attributes kept as saved.
  void ReLoad();
  /// Forwards to `TreasuresManager::GetHitActData`.
  static bool GetHitActData(int id, std::shared_ptr<HitActionData>& data);

 private:
  void Roll();
  void RollAttributes(const CFGName::Treasures& row);
  void RollDashEffects(const CFGName::Treasures& row);
  void RollHitActions(const CFGName::Treasures& row);
};
