#include "game/framework/scene_loader.hpp"

#include <cctype>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/system_save.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/support/game_world.hpp"

namespace {

// Scene changes with the real game manager and the built content pack: each scene starts as it
// does in play (global save, template map, start-up completion).
class SceneLoaderTest : public testing_support::GameWorld {
 protected:
  void TearDown() override {
    eng::Assets::SetRoots({});
    eng::Assets::ClearCache();
    GameWorld::TearDown();
  }

  // Starts the game in `scene` and lets its start-up finish (the map arrives asynchronously).
  void StartIn(const std::string& scene) {
    ASSERT_TRUE(eng::Scenes::LoadNow(scene));
    Frames(5);
    ASSERT_FALSE(ObjectPool::nameDic.empty());
  }

  // Runs frames until `done` holds (at most `limit`), noting each scene that became active.
  bool RunUntil(const std::function<bool()>& done, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
      const std::string& now = eng::Scenes::ActiveName();
      if (scenes.empty() || scenes.back() != now) scenes.push_back(now);
    }
    return done();
  }
  static bool Idle() { return !SceneLoader::IsChanging(); }

 public:
  // Puts files in front of the content pack (broken scenes, other hint tables).
  void Overlay(const std::string& path, const std::string& text) {
    if (overlay.empty()) {
      overlay = tempDir / "overlay";
      auto roots = eng::Assets::Roots();
      roots.insert(roots.begin(), overlay);
      eng::Assets::SetRoots(roots);
    }
    std::filesystem::create_directories((overlay / path).parent_path());
    std::ofstream(overlay / path) << text;
    eng::Assets::ClearCache();
  }

  std::vector<std::string> scenes;
  std::filesystem::path overlay;
};

TEST_F(SceneLoaderTest, ReloadingTheShownSceneHopsThroughTheLoadingSceneAndEndsAfterTheNewStartUp) {
  StartIn("Login");
  const int loginStarts = UIManager::initCount;
  GameManager* oldManager = GameManager::instance();
  std::string endScene;
  int endStarts = -1;
  float endAlpha = -1;
  bool endLoaderActive = false;
  SceneLoader* loader = SceneLoader::SceneChange("Login", false, 0.25f, [&] {
    endScene = eng::Scenes::ActiveName();
    endStarts = UIManager::initCount;
    eng::SceneObject* obj = eng::Scene::FindByName("LoadingBar(Clone)");
    endLoaderActive = obj && obj->IsActiveInTree();
    if (auto* group = obj ? obj->GetInChildren<eng::UiGroupAlpha>() : nullptr) endAlpha = group->alpha;
  });
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(SceneLoader::self.Get(), loader);

  // The bar is up at once, empty, with a hint from the table.
  eng::SceneObject* obj = loader->sceneObject();
  auto* bar = obj->transform.Find("LoadingBar/Body/Bar")->sceneObject()->Get<eng::UiImage>();
  EXPECT_EQ(bar->fillAmount(), 0);
  auto* tips = obj->transform.Find("LoadingBar/TipsText")->sceneObject()->Get<eng::UiLabel>();
  bool hintFromTable = false;
  for (int key = 0; key < Configs::hints.Count(); ++key)
    hintFromTable |= tips->text() == CFG_Text::GetText(Configs::hints.Item(key)->textId);
  EXPECT_TRUE(hintFromTable) << tips->text();

  // The delay passes before anything loads; the bar then fills with game time.
  Frames(10);
  EXPECT_EQ(eng::Scenes::ActiveName(), "Login");
  EXPECT_EQ(GameManager::instance(), oldManager);
  ASSERT_TRUE(RunUntil([&] { return bar->fillAmount() >= 0.5f; }));
  EXPECT_EQ(bar->fillAmount(), loader->fill());

  ASSERT_TRUE(RunUntil(Idle));
  EXPECT_EQ(scenes, (std::vector<std::string>{"Login", "LoadingScene", "Login"}));
  EXPECT_EQ(endScene, "Login");
  EXPECT_EQ(endStarts, loginStarts + 1);  // the target started fresh before the end action
  EXPECT_TRUE(endLoaderActive);           // the fade comes after the end action
  EXPECT_EQ(endAlpha, 1);
  EXPECT_NE(GameManager::instance(), nullptr);
  EXPECT_TRUE(log->HasOrdinary("SceneLoader: \"Login\" -> \"Login\""));

  // The fade, then the loader goes back to the pool.
  Frames(10);
  EXPECT_LT(obj->GetInChildren<eng::UiGroupAlpha>()->alpha, 1);
  Frames(30);
  EXPECT_FALSE(obj->IsActiveSelf());
  EXPECT_EQ(obj->transform.parent()->sceneObject(), ObjectPool::objectPool.Get());
}

TEST_F(SceneLoaderTest, TheMusicStopsOncePerNormalChangeAndNeverInTheFastMode) {
  StartIn("Login");
  AudioManager::lastBGM = "主题曲";
  SceneLoader::SceneChange("UiDemo", true, 0, nullptr);
  ASSERT_TRUE(RunUntil([] { return eng::Scenes::ActiveName() == "UiDemo"; }));
  Frames(5);
  EXPECT_EQ(AudioManager::lastBGM, "主题曲");

  // To a scene without music of its own, so nothing plays after the stop.
  ASSERT_NE(SceneLoader::SceneChange("PhysicsDemo", false, 0, nullptr), nullptr);
  float fillAtStop = -1;
  ASSERT_TRUE(RunUntil([&] {
    if (AudioManager::lastBGM.empty()) {
      fillAtStop = SceneLoader::self->fill();
      return true;
    }
    return false;
  }));
  EXPECT_GT(fillAtStop, 0);
  EXPECT_LT(fillAtStop, 1);
  // Marked again after the stop: a second stop in the same change would clear it.
  AudioManager::lastBGM = "marker";
  ASSERT_TRUE(RunUntil(Idle));
  EXPECT_EQ(AudioManager::lastBGM, "marker");
}

TEST_F(SceneLoaderTest, OnlyOneNormalChangeRunsAndAFastChangeIsNotBlocked) {
  StartIn("Login");
  int firstEnds = 0, secondEnds = 0, fastEnds = 0;
  SceneLoader* first = SceneLoader::SceneChange("UiDemo", false, 0.5f, [&] { ++firstEnds; });
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(SceneLoader::SceneChange("Login", false, 0, [&] { ++secondEnds; }), nullptr);
  // The fast change goes through the loading scene while the normal one still waits its delay.
  EXPECT_EQ(SceneLoader::SceneChange("LoadingScene", true, 0, [&] { ++fastEnds; }), nullptr);
  ASSERT_TRUE(RunUntil(Idle));
  EXPECT_EQ(scenes, (std::vector<std::string>{"Login", "LoadingScene", "UiDemo"}));
  EXPECT_EQ(firstEnds, 1);
  EXPECT_EQ(secondEnds, 0);
  EXPECT_EQ(fastEnds, 1);
  EXPECT_EQ(eng::Scenes::ActiveName(), "UiDemo");

  // Once the end action has run a new normal change may start, on the pooled loader, shown again.
  Frames(40);
  SceneLoader* again = SceneLoader::SceneChange("Login", false, 0, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->sceneObject()->GetInChildren<eng::UiGroupAlpha>()->alpha, 1);
  ASSERT_TRUE(RunUntil(Idle));
  EXPECT_EQ(eng::Scenes::ActiveName(), "Login");
}

TEST_F(SceneLoaderTest, AChangeWaitingAtTimeScaleZeroLogsOnceAndGoesOnWhenTimeRunsAgain) {
  StartIn("Login");
  int ends = 0;
  ASSERT_NE(SceneLoader::SceneChange("UiDemo", false, 0.2f, [&] { ++ends; }), nullptr);
  eng::Clock::timeScale = 0;
  Frames(120);
  EXPECT_EQ(eng::Scenes::ActiveName(), "Login");
  EXPECT_EQ(log->Count("waits: the time scale is 0"), 1);
  eng::Clock::timeScale = 1;
  ASSERT_TRUE(RunUntil(Idle));
  EXPECT_EQ(eng::Scenes::ActiveName(), "UiDemo");
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(log->Count("waits: the time scale is 0"), 1);
}

// Changes that go wrong: each is logged, never leaves `self` set, and a later change works.
struct FailureCase {
  const char* name;
  std::function<void(SceneLoaderTest&)> arrange;
  std::string target;
  bool throwingAction;
  std::string errorLog;
  bool reachesTarget;  // the change still happens
  bool actionRuns;
};

class SceneLoaderFailureTest : public SceneLoaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SceneLoaderFailureTest, IsLoggedAndLeavesNoChangeRunning) {
  const FailureCase& c = GetParam();
  StartIn("Login");
  c.arrange(*this);
  bool ran = false;
  SceneLoader::SceneChange(c.target, false, 0, [&] {
    ran = true;
    if (c.throwingAction) throw std::runtime_error("boom");
  });
  ASSERT_TRUE(RunUntil(Idle));
  Frames(60);
  EXPECT_TRUE(log->HasError(c.errorLog)) << c.name;
  EXPECT_EQ(ran, c.actionRuns) << c.name;
  EXPECT_EQ(eng::Scenes::ActiveName(), c.reachesTarget ? c.target : "Login") << c.name;
  EXPECT_EQ(eng::Scene::FindByName("LoadingBar(Clone)"), nullptr) << c.name;

  // The next change is not ignored.
  const std::string next = eng::Scenes::ActiveName() == "UiDemo" ? "Login" : "UiDemo";
  int nextEnds = 0;
  SceneLoader::SceneChange(next, false, 0, [&] { ++nextEnds; });
  ASSERT_TRUE(RunUntil([&] { return nextEnds == 1; })) << c.name;
  EXPECT_EQ(eng::Scenes::ActiveName(), next);
}

const FailureCase kFailures[] = {
    {"unknown scene", [](SceneLoaderTest&) {}, "NoSuchScene", false, "no scene \"NoSuchScene\"", false, false},
    {"scene file that does not build", [](SceneLoaderTest& t) { t.Overlay("Scenes/Broken.json", "{\"objects\": ["); },
     "Broken", false, "the change to \"Broken\" failed", false, false},
    {"loading scene that does not build",
     [](SceneLoaderTest& t) { t.Overlay("Scenes/LoadingScene.json", "{\"objects\": 3}"); }, "Login", false,
     "\"LoadingScene\" did not load", false, false},
    {"hint table without the chosen row",
     [](SceneLoaderTest& t) { t.Overlay("Config/Hints.json", R"({"7": {"id": 7, "textId": 800000, "str": ""}})"); },
     "UiDemo", false, "no hint row 0", true, true},
    {"empty hint table", [](SceneLoaderTest& t) { t.Overlay("Config/Hints.json", "{}"); }, "UiDemo", false,
     "the hint table has no rows", true, true},
    {"throwing end action", [](SceneLoaderTest&) {}, "UiDemo", true,
     "the end action of the change to \"UiDemo\" failed: boom", true, true},
    {"no loading bar template", [](SceneLoaderTest&) { ObjectPool::nameDic.Remove("loadingbar"); }, "UiDemo", false,
     "changing to \"UiDemo\" without the bar", true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, SceneLoaderFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST_F(SceneLoaderTest, FirstSceneChangesFastToTheTitle) {
  // Not the first start (the global save is on disk): the language page passes straight on.
  ASSERT_TRUE(SystemSave::SaveSystem());
  ASSERT_TRUE(eng::Scenes::LoadNow("SelectLanguage"));
  ASSERT_TRUE(RunUntil([] { return eng::Scenes::ActiveName() == "Login"; }, 30));
  EXPECT_FALSE(SceneLoader::IsChanging());
  EXPECT_EQ(eng::Scene::FindByName("LoadingBar(Clone)"), nullptr);  // the fast mode shows no bar
  Frames(10);
  EXPECT_TRUE(log->HasOrdinary("SceneLoader: \"SelectLanguage\" -> \"Login\""));
  EXPECT_NE(eng::Scene::FindByName("GameInputCanavs(Clone)"), nullptr);  // the title started up
  EXPECT_EQ(eng::Scene::FindByName("SceneLoader.FastLoadScene"), nullptr);
}

}  // namespace
