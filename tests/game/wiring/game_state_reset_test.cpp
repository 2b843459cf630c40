// One call puts the game's process-wide state back, so a second start in one process (the next
// test) goes as the first did.
#include "game/wiring/game_state_reset.hpp"

#include "engine/assets/scenes.hpp"
#include "engine/core/scene.hpp"
#include "game/combat/player_data.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/support/game_world.hpp"

namespace {

using GameStateResetTest = testing_support::GameWorld;

TEST_F(GameStateResetTest, ASecondStartUpGoesAsTheFirst) {
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    ASSERT_TRUE(eng::Scenes::LoadNow("Login"));
    // A map left from the first start would complete this one at once.
    EXPECT_EQ(eng::Scene::FindByName("GameInputCanavs(Clone)"), nullptr);
    EXPECT_EQ(UIManager::initCount, 0);
    Frames(3);
    EXPECT_NE(eng::Scene::FindByName("GameInputCanavs(Clone)"), nullptr);
    EXPECT_EQ(UIManager::initCount, 1);
    EXPECT_NE(AudioManager::instance(), nullptr);
    EXPECT_FALSE(GameManager::updateList().empty());

    ResetGameState();
    eng::Scene::ResetAll();
    EXPECT_TRUE(GameManager::updateList().empty());
    EXPECT_TRUE(ObjectPool::nameDic.empty());
    EXPECT_TRUE(AudioManager::musicConfig.IsNull());
  }
}

// The per-case reset of a run keeps the framework: tables of cases keep their pool map and work.
TEST_F(GameStateResetTest, ARunResetKeepsTheFramework) {
  ObjectPool::nameDic.Add("puff", "Prefabs/Puff");
  GameManager::AddUpdate(GameAction::Static(&GameManager::TrapUpdate));
  PlayerData::body->np = 40;
  ResetRunState();
  EXPECT_EQ(PlayerData::body->np, 0);
  EXPECT_EQ(ObjectPool::nameDic.Count(), 1);
  EXPECT_EQ(GameManager::updateList().size(), 1u);
}

}  // namespace
