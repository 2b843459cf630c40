#pragma once
#include <memory>
#include <vector>

#include "engine/serial/dotnet_collections.hpp"
#include "game/config/char_tables.hpp"
#include "game/config/datas.hpp"

class BattleBuff;
class SkillBase;

/// A character's per-battle data: base and current stats, row key, registry number, buffs and
/// skills. Saved inside the level save's character records, fields in this order.
class EntityData {
 public:
  Datas charData;
  Datas battleDatas;
  int eid = -1;  // EnemyData row key; -1 is the player
  int uid = 0;
  /// Shared: the player's run data may hold this very list (PlayerData::UpBuff).
  std::shared_ptr<eng::List<std::shared_ptr<BattleBuff>>> buffList =
      std::make_shared<eng::List<std::shared_ptr<BattleBuff>>>();
  eng::List<std::shared_ptr<SkillBase>> skillList;

  /// The buff list, made when a read file had none.
  const std::shared_ptr<eng::List<std::shared_ptr<BattleBuff>>>& SharedBuffList() {
    if (!buffList) buffList = std::make_shared<eng::List<std::shared_ptr<BattleBuff>>>();
    return buffList;
  }
  eng::List<std::shared_ptr<BattleBuff>>& Buffs() { return *SharedBuffList(); }

  /// The monster row of `eid`; null for the player and for keys the table lacks.
  std::shared_ptr<const CFGName::EnemyData> config() const;
};
