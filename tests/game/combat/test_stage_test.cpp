// The test stage as it ships: its own characters set up and standing, with clean content.
#include <string>

#include "tests/game/combat/test_stage_fixture.hpp"

namespace combat_test {
namespace {

TEST_F(TestStageWorld, EveryCharacterIsSetUpAndStandsOnTheTerrain) {
  Frames(1);
  ASSERT_EQ(BattleManager::entityList.size(), 6u);
  CharacterEntity* player = Char(0);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(PlayerController::instance()->entity.Get(), player);
  EXPECT_EQ(player->sceneObject()->layer, 13);
  EXPECT_EQ(player->teamId, 0);
  Seconds(2);
  for (std::size_t i = 0; i < 6; ++i) {
    CharacterEntity* c = Char(i);
    ASSERT_NE(c, nullptr);
    SCOPED_TRACE(c->sceneObject()->name);
    EXPECT_EQ(c->uid(), static_cast<int>(i));
    EXPECT_EQ(c->sceneObject()->tag, "CharEntity");
    if (i > 0) {
      EXPECT_EQ(c->teamId, 1);
      EXPECT_EQ(c->sceneObject()->layer, 10);
      EXPECT_TRUE(c->isEnemy(*player));
    }
    EXPECT_TRUE(c->rigidbodyCtrl->isStand());
    if (!c->isFly) {
      const float y = Pos(c).y;
      EXPECT_TRUE(std::abs(y - kFloorY) < 0.05f || std::abs(y - kLedgeY) < 0.05f || std::abs(y - 1) < 0.05f) << y;
    }
  }
  // The content of the stage and its characters loads without a complaint.
  for (const auto& line : log->Lines()) {
    if (line.channel != eng::LogChannel::Error) continue;
    for (const char* mine : {"Characters", "TestStage", "Stage/", "EntitySensor", "CharacterEntity", "RigidbodyCtrl"})
      EXPECT_EQ(line.text.find(mine), std::string::npos) << line.text;
  }
}

}  // namespace
}  // namespace combat_test
