// The test stage's set-up wears real treasures: replaying the same fight, seeded, the weapon's
// melee-damage attribute takes more of a monster's health than the same weapon without it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "tests/game/combat/player_fixture.hpp"

namespace treasures_test {
namespace {

constexpr const char* kComboScript = "tests/fixtures/input/test_stage_combo.txt";
constexpr int kFrames = 420;  // the script's attack ends here

class StageWeaponTest : public combat_test::PlayerWorld {
 protected:
  // Replays the fight and returns the health the first slime lost; with `plain` the worn
  // weapon's attributes are taken away after the set-up. The slime cannot die, so every hit
  // counts.
  float HealthTaken(bool plain, float& meleeBonus);
};

float StageWeaponTest::HealthTaken(bool plain, float& meleeBonus) {
  eng::Random::Seed(1);
  ReplayFile(kComboScript);
  int frame = 0;
  for (; frame < 60 && !TreasuresManager::GetTreasuresData(0); ++frame) Frames(1);  // the set-up
  auto weapon = TreasuresManager::GetTreasuresData(0);
  EXPECT_NE(weapon, nullptr);
  if (!weapon) return 0;
  if (plain) {
    weapon->attr = std::make_shared<TreasuresAttr>();
    TreasuresManager::UpAttr();
  }
  meleeBonus = TreasuresManager::treasuresAttr().GetAttr(5);
  CharacterEntity* slime = nullptr;
  for (auto& ref : BattleManager::entityList)
    if (CharacterEntity* c = ref.Get(); c && !slime && c->sceneObject()->name.rfind("Enemy_Slime", 0) == 0) slime = c;
  EXPECT_NE(slime, nullptr);
  if (!slime) return 0;
  slime->entityData->battleDatas.hpMax = slime->entityData->battleDatas.hp = 100000;
  Frames(kFrames - frame);
  return 100000 - slime->hp();
}

TEST_F(StageWeaponTest, TheWornWeaponsMeleeDamageTellsInAReplayedFight) {
  float withBonus = 0, withoutBonus = 0;
  const float worn = HealthTaken(false, withBonus);
  Restart();
  const float plain = HealthTaken(true, withoutBonus);
  // Weapon 1003 at rank 0 always has its group's inherent melee damage: 0.06 × 1.25 × 0.75.
  EXPECT_FLOAT_EQ(withBonus, 0.05625f);
  EXPECT_EQ(withoutBonus, 0);
  EXPECT_GT(plain, 0);
  EXPECT_GT(worn, plain);
}

}  // namespace
}  // namespace treasures_test
