#include "game/treasures/treasures_dash_data.hpp"

#include "game/config/configs.hpp"

TreasuresDashData::TreasuresDashData(int id, int _lv) {
  init(Configs::dashEffect.Item(id).get());
  lv = _lv;
}

void TreasuresDashData::ReLoad() { init(Configs::dashEffect.Item(data.id).get()); }
