// The game manager reaches the subsystems only through the hook lists the wiring fills: each
// list holds the calls the manager made itself before, in the same order.
#include "game/wiring/game_hooks.hpp"

#include <string_view>
#include <vector>

#include "engine/assets/scenes.hpp"
#include "engine/core/scene.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/game_requests.hpp"
#include "game/save/save_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/support/game_world.hpp"

namespace {

using Names = std::vector<std::string_view>;
using GameHooksTest = testing_support::GameWorld;

TEST_F(GameHooksTest, EachListKeepsTheGameManagersOrder) {
  const GameManager::Hooks& hooks = GameManager::hooks();
  const struct {
    const char* list;
    Names actual;
    Names expected;
  } cases[] = {
      {"sceneStart",
       hooks.sceneStart.Names(),
       {"UI_GameInput.init", "HoladManager.init", "CharacterManager.init", "SkillDataManager.init", "GameInput.init",
        "AudioManager.instance", "LevelSaveData.UpScene", "AudioManager.DefaultBGM", "BattleManager.init",
        "UIManager.init"}},
      {"frameStart", hooks.frameStart.Names(), {"UIManager.Update", "GameInput.Update", "UIAnimeManager.Update"}},
      {"frameEnd", hooks.frameEnd.Names(), {"UIHelper.FollowSceneTarget.Update", "UIHelper.Shake.Update"}},
      {"trapUpdate", hooks.trapUpdate.Names(), {"Traps_Needling.hitCdTime"}},
      {"fixedStepEnd", hooks.fixedStepEnd.Names(), {"TreasuresManager.UpTime", "PlayerData.FixedUpdate"}},
      {"sceneClear",
       hooks.sceneClear.Names(),
       {"UIHelper.Manager.Clear", "GameInput.ClearDeviceListeners", "UIManager.Clear"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.list;
}

TEST_F(GameHooksTest, FillingAgainReplacesTheListsAndTheStartStillRunsOnce) {
  InstallGameHooks();
  EXPECT_EQ(GameManager::hooks().sceneStart.Names().size(), 10u);
  ASSERT_TRUE(eng::Scenes::LoadNow("Login"));
  Frames(3);
  EXPECT_EQ(UIManager::initCount, 1);
}

TEST_F(GameHooksTest, RequestsFromBelowReachTheSlotSave) {
  // A quiet request so soon after the start saves nothing; it is only counted.
  GameRequests::AutoSaveData(false);
  EXPECT_EQ(SaveManager::autoSaveRequests[0], 1);
  SaveManager::isLoad = true;
  EXPECT_TRUE(GameRequests::IsLoadingSave());
  SaveManager::isLoad = false;
  EXPECT_FALSE(GameRequests::IsLoadingSave());
}

}  // namespace
