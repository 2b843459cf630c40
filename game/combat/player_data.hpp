#pragma once
#include <memory>

#include "engine/serial/dotnet_collections.hpp"
#include "game/combat/bullet_data.hpp"
#include "game/config/datas.hpp"

class BattleBuff;
class TreasuresAttr;

/// The player's run data. Thin until the run data is built: the fields and calls the characters
/// use. `body` is the live run's record.
class PlayerData {
 public:
  float np = 0;
  float npMax = 100;
  int lv = 0;
  Datas playerData;
  std::shared_ptr<BulletData> bulletData = std::make_shared<BulletData>();
  int reviveCount = 0;
  std::shared_ptr<eng::List<std::shared_ptr<BattleBuff>>> buffList;

  static inline std::shared_ptr<PlayerData> body = std::make_shared<PlayerData>();

  /// The player's skill cooldowns, once per fixed step.
  static void FixedUpdate();
  static void AddNP(float p);
};
