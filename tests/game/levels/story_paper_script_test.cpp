// The story paper in the first stage generated from seed 2, read by the recorded keyboard script:
// the page stops the clock, and once Escape has closed it the souls fly in.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/scripted/scripted_input.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/game_world.hpp"

namespace {

class StoryPaperScriptTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    eng::InputSystem::ResetForTests();
    GameWorld::SetUp();
    combat_test::LoadTemplateMap();
  }
  void TearDown() override {
    GameWorld::TearDown();
    eng::InputSystem::ResetForTests();
  }
};

TEST_F(StoryPaperScriptTest, TheRecordedWalkReadsThePaperAndItsSoulsComeOnceThePageCloses) {
  eng::Random::Seed(2);
  auto script = std::make_unique<eng::ScriptedInput>();
  ASSERT_TRUE(script->LoadFile("tests/fixtures/input/level1_paper.txt"));
  eng::InputSystem::SetBackend(std::move(script));
  ASSERT_TRUE(eng::Scenes::LoadNow("Level_1"));
  Frames(250);                           // read at frame 240
  auto page = Configs::story.Item(110);  // the Forest at I
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(FlagSaveData::GetFlag(page->flagName));
  EXPECT_NE(UIManager::windows.Find("UI_StoryText"), nullptr);
  EXPECT_EQ(eng::Clock::timeScale, 0);
  const int souls = AssetManager::GetAsset(AssetType::soul);
  Frames(80);  // closed at frame 330
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), souls) << "nothing flies while the page is open";
  Frames(360);
  EXPECT_EQ(eng::Clock::timeScale, 1);
  EXPECT_EQ(UIManager::windowCount, 0);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), souls + 20);
}

}  // namespace
