// The endless mode's HUD panel in the endless stage: its texts, the wave countdown it runs (the
// next wave at 0, the player's death when the last wave's time runs out), and a headless run
// from an input script; outside the endless mode the panel stays hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/scripted/scripted_input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_controller.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/string_tools.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_endless_tip.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace {

constexpr float kStep = 0.02f;  // a frame of one fixed step
// The line of each game-over screen's opening.
constexpr const char* kGameOver = "UI_GameOver: 0 souls held";

class EndlessTipTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    eng::InputSystem::ResetForTests();
    GameWorld::SetUp();
    eng::Random::Seed(1);
    combat_test::LoadTemplateMap();
  }
  void TearDown() override {
    GameWorld::TearDown();
    eng::InputSystem::ResetForTests();
  }
  void StartEndless() {
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_EndlessLoop"));
    Frames(30);  // the stage's set-up equips the player
    tip = UI_EndlessTip::instance();
    ASSERT_NE(tip, nullptr);
    player = PlayerController::instance()->entity.Get();
    ASSERT_NE(player, nullptr);
    // Tough, so only the countdown can end it.
    EntityData& e = *player->entityData;
    e.charData.hpMax = e.charData.hp = e.battleDatas.hpMax = e.battleDatas.hp = 1e9f;
  }
  static RunTimeSaveData& Run() { return *RunTimeSaveData::body; }
  std::string CountDown() const { return tip->countDownText.Get()->text(); }
  static std::string Text(int id, const std::string& arg) { return StringTools::Format(CFG_Text::GetText(id), {arg}); }

  UI_EndlessTip* tip = nullptr;
  CharacterEntity* player = nullptr;
};

// The panel sits on a canvas of its own, drawn by the main camera, with the layer and wave.
TEST_F(EndlessTipTest, ThePanelShowsTheLayerAndWaveOnItsOwnCameraCanvas) {
  StartEndless();
  auto* canvas = tip->sceneObject()->Get<eng::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->IsRootCanvas());
  EXPECT_EQ(canvas->renderMode, eng::CanvasRenderMode::Camera);
  EXPECT_NE(canvas->DrawingCamera(), nullptr);
  EXPECT_EQ(tip->layerText.Get()->text(), Text(UI_EndlessTip::kLayerText, "1"));
  EXPECT_EQ(tip->waveText.Get()->text(), StringTools::Format(CFG_Text::GetText(UI_EndlessTip::kWaveText), {"0", "1"}));
}

// The countdown's cases: the last wave out of time kills the player (once); another wave out of
// time starts the next one; the seconds show rounded up; no countdown shows "get ready", in a
// reset area nothing.
TEST_F(EndlessTipTest, TheCountdownStartsTheNextWaveOrEndsTheRun) {
  StartEndless();
  struct Case {
    const char* what;
    int wave, waves;
    float countDown;
    const char* scene;
    bool dies;
    int waveAfter;
  };
  const Case cases[] = {
      {"wave 3 of 3, 0.01 s left", 3, 3, 0.01f, "Level_1", true, 3},
      {"wave 2 of 3, 0.01 s left", 2, 3, 0.01f, "Level_1", false, 3},
      {"2.3 s left", 1, 3, 2.3f, "Level_1", false, 1},
      {"no countdown", 1, 1, -1, "Level_1", false, 1},
      {"no countdown in a reset area", 1, 1, -1, "Level_1_ResetArea", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int gameOvers = log->Count(kGameOver);
    Run().nowWave = c.wave;
    Run().maxWave = c.waves;
    Run().countDown = c.countDown;
    LevelSaveData::body->nowScenenName = c.scene;
    Frames(1, kStep);
    EXPECT_EQ(player->isDeath, c.dies);
    EXPECT_EQ(Run().nowWave, c.waveAfter);
    if (c.dies) {
      EXPECT_EQ(player->hp(), 0);
      EXPECT_EQ(log->Count(kGameOver), gameOvers + 1);
      EXPECT_EQ(CountDown(), Text(UI_EndlessTip::kCountDownText + 1, "0")) << "never -0";
      Frames(10, kStep);
      EXPECT_EQ(log->Count(kGameOver), gameOvers + 1) << "the dead player is killed once";
      // The next cases need a player standing and time at its normal speed again.
      player->isDeath = false;
      player->entityData->battleDatas.hp = 1e9f;
      if (const WindowTable::Entry* e = UIManager::windows.Find("UI_GameOver")) e->window->Destroy();
      eng::Clock::timeScale = 1;
    } else if (c.waveAfter != c.wave) {
      // The next wave set its countdown, shown at once with the text of the wave that ended;
      // from the next frame on with the last wave's.
      EXPECT_EQ(Run().countDown, 50);
      EXPECT_EQ(CountDown(), Text(UI_EndlessTip::kCountDownText, "50"));
      Frames(1, kStep);
      EXPECT_EQ(CountDown(), Text(UI_EndlessTip::kCountDownText + 1, "50"));
    } else if (c.countDown > 0) {
      EXPECT_EQ(CountDown(), Text(UI_EndlessTip::kCountDownText, "3"));
    } else if (std::string(c.scene).find("ResetArea") == std::string::npos) {
      EXPECT_EQ(CountDown(), CFG_Text::GetText(UI_EndlessTip::kWaitText));
    } else {
      EXPECT_EQ(CountDown(), "");
    }
  }
}

// Whatever a damaged slot holds, the seconds shown are a whole number from 0 to a day.
TEST(EndlessTipSeconds, AreRoundedUpAndClamped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::pair<float, int> cases[] = {{2.3f, 3}, {0.0001f, 1}, {3, 3},         {0, 0},   {-0.01f, 0},
                                         {nan, 0},  {inf, 86400}, {1e30f, 86400}, {-inf, 0}};
  for (const auto& [countDown, shown] : cases) EXPECT_EQ(UI_EndlessTip::ShownSeconds(countDown), shown) << countDown;
}

// The endless stage played headless from a script: the panel counts layer 1's 5 s down, the
// first wave comes at 0 with its 50 s, and when they run out the player dies, once.
TEST_F(EndlessTipTest, AHeadlessRunCountsDownToTheWaveAndToTheEnd) {
  auto script = std::make_unique<eng::ScriptedInput>();
  ASSERT_TRUE(script->LoadFile("tests/fixtures/input/endless_countdown.txt"));
  eng::InputSystem::SetBackend(std::move(script));
  StartEndless();
  EXPECT_EQ(Run().layerCount, 1);
  const float wait = Run().countDown;  // of the first layer's 5 s
  EXPECT_GT(wait, 4);
  EXPECT_EQ(CountDown(), Text(UI_EndlessTip::kCountDownText, "5"));
  int waveAt = -1, deadAt = -1;
  for (int f = 0; f < 60 * 60 && deadAt < 0; ++f) {
    Frames(1);
    if (waveAt < 0 && Run().nowWave == 1) {
      waveAt = f;
      Frames(1);
      EXPECT_EQ(CountDown(), Text(UI_EndlessTip::kCountDownText + 1, "50"));
      EXPECT_EQ(tip->waveText.Get()->text(),
                StringTools::Format(CFG_Text::GetText(UI_EndlessTip::kWaveText), {"1", "1"}));
    }
    if (player->isDeath) deadAt = f;
  }
  EXPECT_NEAR(waveAt / 60.0f, wait, 0.05f);
  EXPECT_NEAR((deadAt - waveAt) / 60.0f, 50, 0.1f);
  EXPECT_EQ(log->Count(kGameOver), 1);
  Frames(120);
  EXPECT_EQ(log->Count(kGameOver), 1);
}

// Outside the endless mode the panel hides itself and leaves the run alone.
TEST_F(EndlessTipTest, TheTestStageKeepsThePanelHidden) {
  ASSERT_TRUE(eng::Scenes::LoadNow("TestStage"));
  Frames(2);
  EXPECT_EQ(UI_EndlessTip::instance(), nullptr);
  eng::SceneObject* panel = nullptr;
  for (const auto& root : eng::Scene::Active().roots())
    if (root->name == "EndlessTip") panel = root.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsActiveSelf());
}

}  // namespace
