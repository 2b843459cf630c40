#pragma once
// The test stage with its own worn treasures: plain records carrying the hit actions, dash
// effects and attributes a test names, worn or carried by fusion without any roll.
#include <memory>
#include <utility>
#include <vector>

#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace treasures_test {

class WornTreasuresWorld : public combat_test::TestStageWorld {
 protected:
  void SetUp() override {
    TestStageWorld::SetUp();
    Start({Player({0, kFloorY, 0}), At("Enemy_Slime", {3, kFloorY, 0})});
    // The stage's own treasures come off; what a test wears is all there is.
    TreasuresManager::treasureDic().Clear();
    TreasuresManager::treasureFusionDic().Clear();
    TreasuresManager::hitActList().clear();
    TreasuresManager::treasuresAttr() = TreasuresAttr{};
    TreasuresManager::dashList.clear();
  }

  /// Treasure row `id` at rank `lv`, carrying hit actions {id, level}, nothing rolled.
  static std::shared_ptr<TreasuresData> Carrying(int id, int lv, const std::vector<std::pair<int, int>>& hits = {}) {
    auto t = std::make_shared<TreasuresData>(id, lv);
    t->attr = std::make_shared<TreasuresAttr>();
    for (auto [hit, level] : hits) t->hitActionDataList.Add(std::make_shared<HitActionData>(hit, level, t));
    return t;
  }
  static void Wear(const std::shared_ptr<TreasuresData>& t) { TreasuresManager::treasureDic().Set(t->data()->type, t); }
  static void Carry(const std::shared_ptr<TreasuresData>& t) { FusionSaveData::SetEquip(t, -1); }
  static std::shared_ptr<HitActionData> Entry(int id) {
    for (const auto& h : TreasuresManager::hitActList())
      if (h->id == id) return h;
    return nullptr;
  }
  CharacterEntity* player() const { return Char(0); }
  CharacterEntity* slime() const { return Char(1); }
};

}  // namespace treasures_test
