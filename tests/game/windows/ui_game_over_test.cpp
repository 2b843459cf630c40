// The game-over screen at the player's death in the test stage: slow motion, the faded HUD, the
// save, the souls spilled and kept, and the decision after 2 s of scaled time between the
// revival choice and the next run.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/string_tools.hpp"
#include "game/levels/gold_entity.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/save/save_manager.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/windows/battle_ui_manager.hpp"
#include "tests/game/windows/end_of_run_fixture.hpp"

namespace end_of_run_test {
namespace {

class GameOverTest : public EndOfRunWorld {
 protected:
  static std::string LoseText(UI_GameOver* w) {
    return w->sceneObject()->transform.Find("Image/LoseText")->sceneObject()->Get<eng::UiLabel>()->text();
  }
  static int SoulPickups() {
    int n = 0;
    for (GoldEntity* g : eng::Scene::FindAll<GoldEntity>()) n += g->type == 10 ? 1 : 0;
    return n;
  }
  static std::filesystem::path SlotFile() { return SaveManager::saveFilePath() / SaveManager::FileName(0); }
};

TEST_F(GameOverTest, TheScreenSlowsTimeFadesTheHudSavesAndDecidesAfterTwoSeconds) {
  WearNew(1001);
  eng::Camera* camera = CameraController::instance()->sceneObject()->Get<eng::Camera>();
  const int ppu = camera->assetsPPU;
  ASSERT_GT(ppu, 12);
  KillPlayer();
  UI_GameOver* w = GameOver();
  ASSERT_NE(w, nullptr);
  UILayers layer{};
  ASSERT_TRUE(UIManager::GetRecordedLayer(w->sceneObject(), layer));
  EXPECT_EQ(layer, UILayers::AFTER_LAYER);
  EXPECT_EQ(GameManager::gameState, GameState::gameOver);
  EXPECT_FLOAT_EQ(eng::Clock::timeScale, 0.4f);
  EXPECT_EQ(log->Count("---SaveStart---"), 1);
  SaveManager::WaitForWrites();
  EXPECT_TRUE(std::filesystem::is_regular_file(SlotFile()));

  // Time comes back to normal speed well inside the two seconds; the decision comes at 2 s.
  float backToOneAt = -1;
  while (!w->stop) {
    Frames(1);
    if (backToOneAt < 0 && eng::Clock::timeScale >= 1) backToOneAt = w->deathTime;
    ASSERT_LT(w->deathTime, 2.1f) << "no decision";
  }
  EXPECT_GT(backToOneAt, 0.5f);
  EXPECT_LT(backToOneAt, 1.0f);
  EXPECT_GE(w->deathTime, 2.0f);
  EXPECT_LT(w->deathTime, 2.0f + 1.0f / 60.0f);
  EXPECT_NE(Revival(), nullptr);
  EXPECT_EQ(GameOver(), w) << "the screen stays behind the revival choice";

  // The HUD, on its own canvas, and the other panels of the root canvas are faded out.
  eng::SceneObject* hud = BattleUIManager::hud.Get();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->Get<eng::UiGroupAlpha>(), nullptr);
  EXPECT_FLOAT_EQ(hud->Get<eng::UiGroupAlpha>()->alpha, 0);
  // At 47 art pixels per unit the zoom step, which only acts at 12 or fewer, leaves the view.
  EXPECT_EQ(camera->assetsPPU, ppu);
  const float decidedAt = w->deathTime;
  Frames(10);
  EXPECT_EQ(w->deathTime, decidedAt) << "nothing runs once decided";
}

TEST_F(GameOverTest, TheZoomStepGrowsAViewOfTwelveOrFewerPixelsPerUnitToThirteen) {
  WearNew(1001);
  eng::Camera* camera = CameraController::instance()->sceneObject()->Get<eng::Camera>();
  camera->assetsPPU = 10;
  KillPlayer();
  Frames(6);
  EXPECT_EQ(camera->assetsPPU, 13);
}

TEST_F(GameOverTest, HalfTheSoulsUpToFiftySpillAtTheBodyAndTheLabelTellsWhatIsKept) {
  struct Case {
    int souls;
    int spilled;
    const char* kept;  // the number in text 201009, or "" for an empty label
  };
  const Case cases[] = {{101, 50, "50"}, {200, 50, "100"}, {1, 0, ""}, {0, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.souls) + " souls");
    Restart();
    SetSouls(c.souls);
    KillPlayer();
    UI_GameOver* w = GameOver();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SoulPickups(), c.spilled);
    const std::string kept = *c.kept ? StringTools::Format(CFG_Text::GetText(201009), {c.kept}) : "";
    EXPECT_EQ(LoseText(w), kept);
    if (*c.kept) {
      EXPECT_NE(kept.find(c.kept), std::string::npos);
    }
    // The spilled souls lie where they fell: nobody living picks them up.
    Frames(60);
    EXPECT_EQ(SoulPickups(), c.spilled);
    EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), c.souls);
  }
}

TEST_F(GameOverTest, TheRevivalIsOfferedForAWornTreasureNeverCarriedBeforeOutsideTheEndlessMode) {
  struct Case {
    const char* what;
    bool wear;
    bool marked;  // a second worn treasure already carried through a revival
    bool endless;
    bool bag;  // the fusion bag has an entry
    bool offered;
    const char* next;
  };
  const Case cases[] = {
      {"one worn treasure", true, false, false, false, true, ""},
      {"nothing worn", false, false, false, false, false, "Level_1"},
      {"nothing worn, a treasure in the fusion bag", false, false, false, true, false, "Level_Chaos_ResetArea"},
      {"a worn treasure carried before", true, true, false, false, false, "Level_1"},
      {"the endless mode", true, false, true, false, false, "Level_Chaos_ResetArea"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    if (c.wear) WearNew(1001);
    if (c.marked) WearNew(3001)->isReLifeItem = true;
    LevelSaveData::body->isEndless = c.endless;
    if (c.bag) FusionSaveData::body->treasureBagDic.Add(0, {});
    SetSouls(9);
    KillPlayer();
    ASSERT_TRUE(UntilDecided());
    EXPECT_EQ(Revival() != nullptr, c.offered);
    if (c.offered) {
      EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 9) << "the run goes on until a choice";
      EXPECT_EQ(GameManager::gameState, GameState::gameOver);
      continue;
    }
    // The run is over: half the souls kept, time and state back to normal, the next run asked for.
    EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 4);
    EXPECT_FALSE(BattleManager::isInit);
    EXPECT_FLOAT_EQ(eng::Clock::timeScale, 1);
    EXPECT_EQ(GameManager::gameState, GameState::Run);
    EXPECT_TRUE(log->HasOrdinary(std::string("UI_GameOver: the run ends; the next one starts in \"") + c.next + "\""));
    if (std::string(c.next) == "Level_1") {
      EXPECT_TRUE(ChangingTo("Level_1"));
    }
    EXPECT_EQ(c.endless, log->HasOrdinary("UI_GameOver: endless mode, layer 0 reached; no score is submitted"));
  }
}

TEST_F(GameOverTest, TheNextRunStartsInTheHubOnceTheFusionBagHasAnEntry) {
  EXPECT_EQ(UI_GameOver::NextRunScene(), "Level_1");
  FusionSaveData::body->treasureBagDic.Add(3, {});
  EXPECT_EQ(UI_GameOver::NextRunScene(), "Level_Chaos_ResetArea");
}

TEST_F(GameOverTest, AFailedSaveIsLoggedKeepsWhatLiesThereAndTheScreenGoesOn) {
  std::filesystem::create_directories(SlotFile());  // a folder in the file's place
  WearNew(1001);
  KillPlayer();
  SaveManager::WaitForWrites();
  ASSERT_TRUE(UntilDecided());
  EXPECT_TRUE(log->HasError("SaveManager: slot 0 was not saved"));
  EXPECT_TRUE(std::filesystem::is_directory(SlotFile()));
  EXPECT_NE(Revival(), nullptr);
}

}  // namespace
}  // namespace end_of_run_test
