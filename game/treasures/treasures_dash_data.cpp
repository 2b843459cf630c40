/*
 * Fills a dash effect's record from its table row and refills it later through the id stored in
 * the record itself.
 */
#include "game/treasures/treasures_dash_data.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/config/configs.hpp"

TreasuresDashData::TreasuresDashData(int id, int _lv) {
  auto row = Configs::dashEffect.Item(id);
  if (!row) eng::LogError("TreasuresDashData: no DashEffect row " + std::to_string(id) + "; the effect does nothing");
  init(row.get());
  lv = _lv;
}

void TreasuresDashData::ReLoad() { init(Configs::dashEffect.Item(data.id).get()); }
