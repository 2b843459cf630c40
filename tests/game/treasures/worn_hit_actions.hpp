#pragma once
// Shared by tests that need treasures' hit actions in play: ready entries in the live equipment
// list, as worn treasures would have merged them, and a record of the triggers raised.
#include <memory>
#include <vector>

#include "game/treasures/treasures_manager.hpp"

namespace treasures_test {

/// The worn hit actions become exactly `ids`, each ready at level 0.
inline void WearHitActions(const std::vector<int>& ids) {
  auto& list = TreasuresManager::hitActList();
  list.clear();
  for (int id : ids) list.Add(std::make_shared<HitActionData>(id, 0, std::weak_ptr<TreasuresData>{}));
}

/// Records every trigger raised while it lives.
struct TriggerLog {
  std::vector<TreasuresData::TriggerType> seen;
  TriggerLog() {
    TreasuresManager::onTrigger = [this](TreasuresData::TriggerType t) { seen.push_back(t); };
  }
  ~TriggerLog() { TreasuresManager::onTrigger = nullptr; }
  TriggerLog(const TriggerLog&) = delete;
  TriggerLog& operator=(const TriggerLog&) = delete;
};

}  // namespace treasures_test
