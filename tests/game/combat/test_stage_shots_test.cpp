// The test stage played by keyboard from a recorded input script, the same file the game
// replays headless: the player throws four times at the slime ahead with a stock of three.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/combat/shot_contoller.hpp"
#include "game/skills/action_bullet.hpp"
#include "tests/game/combat/player_fixture.hpp"

namespace combat_test {
namespace {

constexpr const char* kShotsScript = "tests/fixtures/input/test_stage_shots.txt";
constexpr int kEnd = 300;

// Damage halves go to the even neighbour, as the damage pipeline rounds.
float RoundHalfEven(float x) {
  if (std::fabs(x - std::trunc(x)) == 0.5f) return 2.0f * std::round(x * 0.5f);
  return std::round(x);
}

TEST_F(PlayerWorld, TheShotsScriptThrowsAThenBUntilTheStockIsEmpty) {
  ReplayFile(kShotsScript);
  Frames(1);  // frame @0 sets the stage up
  CharacterEntity* player = PlayerController::instance()->entity.Get();
  ASSERT_NE(player, nullptr);
  ASSERT_FLOAT_EQ(player->mp(), 3) << "the basic shuriken's stock";

  std::vector<CharacterEntity*> monsters;
  std::vector<float> hp;
  for (auto& ref : BattleManager::entityList)
    if (CharacterEntity* c = ref.Get(); c && c != player) {
      monsters.push_back(c);
      hp.push_back(c->hp());
    }

  std::vector<std::string> throws;          // throw animations, in order
  std::vector<float> mpAtThrow;             // MP after each shot left the hand
  std::vector<const ActionBullet*> flying;  // last frame's; a pooled shot may fly again
  std::vector<float> hits;
  std::string last;
  int recharged = 0;  // points the HUD's recharge gave back
  float mpBefore = player->mp();
  for (int frame = 1; frame < kEnd; ++frame) {
    Frames(1);
    if (player->mp() > mpBefore) recharged += static_cast<int>(player->mp() - mpBefore);
    mpBefore = player->mp();
    const std::string s = player->state();
    if (s != last && s.rfind("Shot", 0) == 0) throws.push_back(s);
    last = s;
    std::vector<const ActionBullet*> now;
    for (const ActionBullet* b : eng::Scene::FindAll<ActionBullet>())
      if (b->isRun) {
        now.push_back(b);
        if (std::find(flying.begin(), flying.end(), b) == flying.end()) mpAtThrow.push_back(player->mp());
      }
    flying = now;
    for (std::size_t i = 0; i < monsters.size(); ++i)
      if (monsters[i]->hp() < hp[i]) {
        hits.push_back(hp[i] - monsters[i]->hp());
        hp[i] = monsters[i]->hp();
      }
  }

  EXPECT_EQ(throws, (std::vector<std::string>{"Shot_A", "Shot_B", "Shot_A"}));
  EXPECT_EQ(mpAtThrow, (std::vector<float>{2, 1, 0}));
  EXPECT_FLOAT_EQ(player->mp(), static_cast<float>(recharged)) << "empty but for what came back";
  EXPECT_LE(recharged, 1);
  ASSERT_EQ(hits.size(), 3u);
  // Read after the run: the stage's treasures raise the attack a few frames after the start.
  const float perHit = RoundHalfEven(player->atk() * player->bulletData->pct());
  ASSERT_GT(perHit, 0);
  for (float h : hits) EXPECT_FLOAT_EQ(h, perHit);
}

}  // namespace
}  // namespace combat_test
