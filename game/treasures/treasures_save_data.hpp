#pragma once
#include <memory>

#include "engine/serial/dotnet_collections.hpp"
#include "game/framework/save_body.hpp"

class TreasuresData;
class TreasuresAttr;
class HitActionData;

/// The equipped treasures of the slot and the uid counters of pickups and chests; the treasure
/// manager reads and writes them.
class TreasuresSaveData {
 public:
  // The saved form, in this order.
  eng::Dictionary<int, std::shared_ptr<TreasuresData>> treasureDic;  // equipment slot → treasure
  std::shared_ptr<TreasuresAttr> treasuresAttr;                      // sums of the equipped treasures
  eng::List<std::shared_ptr<HitActionData>> hitActList;              // the equipped treasures' own
  int uidCount = 0;
  int chestUidCount = 0;

  TreasuresSaveData();
  static inline const SaveBody<TreasuresSaveData> body{};
};
