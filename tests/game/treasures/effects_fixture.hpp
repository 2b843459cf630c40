#pragma once
// A small battle for the treasure effects: the player and three monsters of different kinds in
// the test stage, worn hit actions and dash effects with a test's own parameters, and a record
// of every call the effects make (sounds, spawns, hits, buffs, shakes, cooldown starts).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/config/number_text.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/game/treasures/worn_hit_actions.hpp"

namespace treasures_test {

using Trigger = TreasuresData::TriggerType;
using Calls = std::vector<std::string>;

class EffectsWorld : public combat_test::TestStageWorld {
 protected:
  void SetUp() override {
    TestStageWorld::SetUp();
    // Three kinds, so marking one kind as a boss marks one monster.
    Start({Player({0, kFloorY, 0}), At("Enemy_Slime", {2, kFloorY, 0}), At("Enemy_Bat", {3, kFloorY, 0}),
           At("Enemy_Archer", {4, kFloorY, 0})});
    TreasuresManager::treasureDic().Clear();
    TreasuresManager::treasureFusionDic().Clear();
    TreasuresManager::hitActList().clear();
    TreasuresManager::treasuresAttr() = TreasuresAttr{};
    TreasuresManager::dashList.clear();
    Frames(2);  // the stage's own equipment settles a frame later
    // Monsters nothing here kills; the base block too, as every buff change recomputes from it.
    for (std::size_t i = 1; i <= 3; ++i) {
      EntityData& e = *Char(i)->entityData;
      e.charData.hpMax = e.charData.hp = e.battleDatas.hpMax = e.battleDatas.hp = 1.0e6f;
    }
    calls.clear();
    eng::Random::Seed(7);
    TreasuresManager::onEffect = [this](const std::string& call) { calls.push_back(call); };
  }
  void TearDown() override {
    TreasuresManager::onEffect = nullptr;
    TestStageWorld::TearDown();
  }

  /// Hit action `id` takes exactly these A, B, C values: no level gain, no attribute raise, no
  /// rounding, cooldown `cd`.
  static CFGName::HitAction& Row(int id, float a, float b, float c, float cd = 4) {
    auto& r = const_cast<CFGName::HitAction&>(*Configs::hitAction.Item(id));
    r.paraA = a, r.paraB = b, r.paraC = c;
    r.upA = r.upB = r.upC = 0;
    r.typeA = r.typeB = r.typeC = std::nullopt;
    r.checkA = r.checkB = r.checkC = 0;
    r.cd = cd;
    return r;
  }
  /// Dash effect `id` becomes active with exactly these A and B values.
  static void WearDash(int id, float a, float b) {
    auto d = std::make_shared<TreasuresDashData>(id, 0);
    d->data.paraA = a, d->data.paraB = b;
    d->data.upA = d->data.upB = 0;
    d->data.typeA = d->data.typeB = std::nullopt;
    d->data.ar_paraA = d->data.ar_paraB = std::nullopt;
    d->data.checkA = d->data.checkB = 0;
    TreasuresManager::dashList.push_back(d);
  }
  /// The monster kind of `c` counts as a boss.
  static void MakeBoss(CharacterEntity& c) { const_cast<CFGName::EnemyData&>(*c.entityData->config()).isBoss = true; }
  /// Buff `id` on `c` with `text` first, `left` seconds of `total` to go.
  static std::shared_ptr<BattleBuff> Standing(CharacterEntity& c, int id, const std::string& text, float left,
                                              float total) {
    auto b = c.AddBuff(id, true, nullptr);
    if (!b) return b;
    b->datas = {text};
    b->duration = left;
    b->maxDuration = total;
    return b;
  }
  static std::shared_ptr<HitActionData> Entry(int id) {
    for (const auto& h : TreasuresManager::hitActList())
      if (h->id == id) return h;
    return nullptr;
  }
  /// The calls made since the last look, which it forgets.
  Calls Take() { return std::exchange(calls, {}); }
  /// "hit <atk × a> <type>": a strike's hit as the record shows it.
  std::string StrikeHit(float a, const std::string& type) const {
    return "hit " + FloatText(player()->atk() * a) + " " + type;
  }
  static int Count(const Calls& c, const std::string& call) {
    return static_cast<int>(std::count(c.begin(), c.end(), call));
  }

  CharacterEntity* player() const { return Char(0); }
  CharacterEntity* monster(std::size_t i) const { return Char(1 + i); }
  Calls calls;
};

}  // namespace treasures_test
