// A warm fixed step of the test stage allocates nothing: the player and 50 monsters walking
// back and forth, counted by the allocation hook over 300 steps.
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "support/alloc_count.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace combat_test {
namespace {

constexpr int kMonsters = 50;
constexpr int kSteps = 300;
constexpr float kStep = 0.02f;  // one frame of this length runs exactly one fixed step

TEST_F(TestStageWorld, WarmStepsOfFiftyWalkingMonstersAllocateNothing) {
  ASSERT_TRUE(alloc_count::Counting());
  std::vector<TestStageSpawn> spawns{Player({-4.5f, -3.9f, 0})};
  const char* kinds[] = {"Enemy_Slime", "Enemy_Archer", "Enemy_Bat"};
  for (int i = 0; i < kMonsters; ++i) {
    // Clear of the pillar, on the floor, on the ledge past x = 6, bats in the air.
    const float x = -7.0f + 17.5f * static_cast<float>(i) / (kMonsters - 1);
    const int kind = i % 3;
    const float y = kind == 2 ? 2.0f + static_cast<float>(i % 4) * 0.8f : (x > 6.2f ? -0.9f : -3.9f);
    spawns.push_back(At(kinds[kind], {x, y, 0}));
  }
  Start(spawns);
  ASSERT_EQ(BattleManager::entityList.size(), static_cast<std::size_t>(kMonsters + 1));
  // Each monster walks one way for a second, then the other, so every step casts its rays.
  EachStep([] {
    const bool left = static_cast<int>(eng::Clock::time) % 2 == 0;
    for (auto& ref : BattleManager::entityList)
      if (CharacterEntity* c = ref.Get(); c && !c->isPlayer()) c->Move(left ? 90 : 270, 0, 0, false, false, false);
  });
  Frames(120, kStep);  // land, turn both ways once: every list at its working size

  long long worst = 0;
  int allocatingSteps = 0;
  for (int i = 0; i < kSteps; ++i) {
    const alloc_count::Scope step;
    Frames(1, kStep);
    const long long n = step.Taken();
    allocatingSteps += n > 0;
    worst = std::max(worst, n);
  }
  EXPECT_EQ(allocatingSteps, 0) << "steps that allocated, at most " << worst << " allocations in one";
  for (auto& ref : BattleManager::entityList) EXPECT_NE(ref.Get(), nullptr) << "a character went away";
}

}  // namespace
}  // namespace combat_test
