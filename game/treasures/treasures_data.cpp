#include "game/treasures/treasures_data.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/config/composite_data_base.hpp"
#include "game/config/configs.hpp"

std::shared_ptr<const CFGName::Treasures> TreasuresData::data() const { return Configs::treasures.Item(id); }

float HitActionData::pct() const {
  auto row = Configs::hitAction.Item(id);
  if (!row) {
    eng::LogError("HitAction: no row for hit action " + std::to_string(id));
    return 0;
  }
  if (lv == -1) return row->paraA;
  return row->paraA + row->upA * static_cast<float>(lv);
}

float HitActionData::GetPara(int slot, bool isPlus, int _lv, const TreasuresAttr* treasuresAttr) const {
  auto row = Configs::hitAction.Item(id);
  if (!row) {
    eng::LogError("HitAction: no row for hit action " + std::to_string(id));
    return 0;
  }
  CompositeDataBase record;
  record.init(row.get());
  record.lv = lv;
  return record.GetPara(slot, isPlus, _lv, treasuresAttr);
}

void TreasuresData::ReLoad() {
  for (const auto& dash : dashList)
    if (dash) dash->ReLoad();
}
