#include "engine/assets/scenes.hpp"
#include "engine/core/scene.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/system_save.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "tests/support/game_world.hpp"

namespace {

// Runs the real first scene from the built content pack.
using StartupTest = testing_support::GameWorld;

TEST_F(StartupTest, FirstSceneStartsThroughTheGameManagerOnceTheMapArrives) {
  // A global save on disk: not the first start, so the language page is passed over.
  ASSERT_TRUE(SystemSave::SaveSystem());
  ASSERT_TRUE(eng::Scenes::LoadNow("SelectLanguage"));
  EXPECT_EQ(eng::Scene::FindByName("GameInputCanavs(Clone)"), nullptr);  // the map loads asynchronously
  Frames(3);
  EXPECT_FALSE(ObjectPool::nameDic.empty());
  auto* canvas = eng::Scene::FindByName("GameInputCanavs(Clone)");
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->GetInChildren<UI_GameInput>()->isInit);
  EXPECT_NE(eng::Scene::FindByName("ObjectPool"), nullptr);
  // The first scene went on to the title, which found the map loaded and started at once.
  EXPECT_EQ(eng::Scenes::ActiveName(), "Login");
  EXPECT_EQ(UIManager::initCount, 2);
  ASSERT_TRUE(eng::Scenes::LoadNow("Login"));
  EXPECT_EQ(UIManager::initCount, 3);
}

TEST_F(StartupTest, MissingMapIsLoggedAndTheListsKeepRunning) {
  ObjectPool::mapFileName = "no_such_library";
  ASSERT_TRUE(eng::Scenes::LoadNow("SelectLanguage"));
  int ticks = 0;
  GameManager::AddUpdate(GameAction::Once([&] { ++ticks; }));
  Frames(10);
  EXPECT_TRUE(log->HasOrdinary("Download Error:"));
  EXPECT_FALSE(log->HasError("Download Error:"));
  EXPECT_EQ(eng::Scene::FindByName("GameInputCanavs(Clone)"), nullptr);
  EXPECT_EQ(UIManager::initCount, 0);
  EXPECT_EQ(ticks, 10);
}

}  // namespace
