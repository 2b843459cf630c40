/*
 * Looks up the monster row; negative keys never reach the table.
 */
#include "game/combat/entity_data.hpp"

#include "game/config/configs.hpp"

std::shared_ptr<const CFGName::EnemyData> EntityData::config() const {
  if (eid < 0) return nullptr;
  return Configs::enemyData.Item(eid);
}
