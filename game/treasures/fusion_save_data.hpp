#pragma once
#include <memory>

#include "engine/serial/dotnet_collections.hpp"
#include "game/framework/save_body.hpp"

class TreasuresData;

/// The treasures carried into the next cycle: bags by treasure type and the one chosen per slot.
class FusionSaveData {
 public:
  // The saved form, in this order.
  /// Slot → the carried treasure chosen for it (also held in its bag).
  eng::Dictionary<int, std::shared_ptr<TreasuresData>> treasureEquipDic;
  /// Treasure type → the bag of carried treasures of that type. A bag once made stays.
  eng::Dictionary<int, eng::List<std::shared_ptr<TreasuresData>>> treasureBagDic;

  static inline const SaveBody<FusionSaveData> body{};

  /// Non-null treasures in the bags of types 0 to 5.
  static int GetFusionNum();
  /// The same count for this record, live or not (a slot file read for its summary).
  int FusionNum() const;
  /// The bag of type `index`, or a new empty list (not stored) when there is none.
  static eng::List<std::shared_ptr<TreasuresData>> GetBagList(int index);
  /// Appends the treasure to the bag of its type, making the bag when missing.
  static void Add(const std::shared_ptr<TreasuresData>& treasuresData);
  /// Takes the treasure out of the bag of its type and, when it was the one chosen for its
  /// type's slot, clears that slot. A type without a bag is logged and nothing changes.
  static void Remove(const std::shared_ptr<TreasuresData>& treasuresData);
  /// Chooses `treasuresData` for `slot` (-1: its type); null clears the slot.
  static void SetEquip(const std::shared_ptr<TreasuresData>& treasuresData, int slot);
  /// The treasure chosen for `slot`, or null.
  static std::shared_ptr<TreasuresData> GetEquip(int slot);
};
