// The pause window's system buttons in the test stage: a row without buttons, the enemy test
// at 9.9 and 10.1 units with a still monster, the time since the last save, "Reset" by the
// fusion bag, a save refused during a load, key navigation, and one cancel back from the
// settings.
#include "game/windows/ui_system_btns.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/quit_request.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/save/save_manager.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "game/windows/ui_seting.hpp"
#include "game/windows/ui_tips_window.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace {

using combat_test::TestStageWorld;

class SystemBtnsTest : public TestStageWorld {
 protected:
  /// The player on the floor with a still monster `distance` units to the right, and the pause
  /// window open.
  UI_SystemBtns* Pause(float distance) {
    Start({Player({-4.5f, kFloorY + 0.05f}), At("Enemy_SlimeTraining", {-4.5f + distance, kFloorY + 0.05f})});
    auto* w = UIManager::AddWindow<UI_ItemContrast>("UI_ItemContrast", UILayers::WINDOW_LAYER, true);
    if (!w) return nullptr;
    w->init(nullptr, -1, false);
    eng::Transform* row = w->sceneObject()->transform.Find("UI_SystemBtns");
    return row ? row->sceneObject()->Get<UI_SystemBtns>() : nullptr;
  }
  /// Accept on the box that is open, and a few frames for it to act.
  void Confirm() {
    ASSERT_TRUE(UI_TipsWindow::isShow);
    for (int i = 0; i < 8 && UI_TipsWindow::isShow; ++i) {
      GameInput::SetKeyDown(GameInput::acceptKey());
      Frames(1);
    }
    GameInput::SetState(GameInput::acceptKey(), GameInput::kIdle);
  }
  static std::string BoxText() { return UI_TipsWindow::lastShow ? UI_TipsWindow::lastShow->text->text() : ""; }
  /// A virtual key down for one frame.
  void Tap(eng::KeyCode code) {
    GameInput::SetKeyDown(code);
    Frames(1);
    GameInput::SetState({code}, GameInput::kIdle);
  }
};

TEST_F(SystemBtnsTest, ARowWithoutButtonsIsLogged) {
  eng::SceneObject* row = eng::SceneObject::Create("UI_SystemBtns", nullptr);
  for (int i = 0; i < 3; ++i) eng::SceneObject::Create("Child" + std::to_string(i), row);
  auto* btns = row->Add<UI_SystemBtns>();
  Frames(1);
  EXPECT_TRUE(btns->buttonList.empty());
  EXPECT_TRUE(log->HasError("UI_SystemBtns: \"UI_SystemBtns\" has 3 children"));
}

TEST_F(SystemBtnsTest, TitleLeavesUnsavedWithAnEnemyWithinTenUnitsAndSavesFirstWithout) {
  for (const float distance : {9.9f, 10.1f}) {
    SCOPED_TRACE(distance);
    UI_SystemBtns* btns = Pause(distance);
    ASSERT_NE(btns, nullptr);
    ASSERT_EQ(btns->buttonList.size(), 4u);
    const bool near = distance < 10;
    log->Clear();
    btns->OnDown("Title");
    EXPECT_EQ(BoxText().find("<color=#FF0000>" + CFG_Text::GetText(50007)) != std::string::npos, near) << BoxText();
    EXPECT_EQ(BoxText().find(CFG_Text::GetText(50006)) != std::string::npos, !near) << BoxText();
    Confirm();
    if (!near) {
      // The slot is written on the writer thread and completes at a fixed step.
      SaveManager::WaitForWrites();
      for (int i = 0; i < 30 && !SceneLoader::IsChanging(); ++i) Frames(1);
    }
    EXPECT_EQ(log->HasOrdinary("---SaveStart---"), !near);
    EXPECT_TRUE(SceneLoader::IsChanging() && SceneLoader::sceneName == "Login");
    EXPECT_EQ(eng::Clock::timeScale, 1.0f);
    Restart();
  }
}

TEST_F(SystemBtnsTest, TheWarningGivesTheTimeSinceTheLastSave) {
  struct Case {
    float seconds;
    const char* shown;
  };
  for (const Case& c : {Case{3725, "1h 2m 5s"}, Case{65, "1m 5s"}}) {
    SaveManager::lastSaveTime = 100;
    eng::Clock::time = 100 + c.seconds;
    const std::string text = UI_SystemBtns::Warning(true);
    EXPECT_NE(text.find(c.shown), std::string::npos) << text;
  }
  EXPECT_EQ(UI_SystemBtns::Warning(false), CFG_Text::GetText(50006));
}

TEST_F(SystemBtnsTest, ResetStartsAgainWhereTheFusionBagSays) {
  for (const bool carried : {false, true}) {
    SCOPED_TRACE(carried ? "a carried treasure" : "an empty bag");
    UI_SystemBtns* btns = Pause(20);
    ASSERT_NE(btns, nullptr);
    if (carried) FusionSaveData::body->treasureBagDic.Set(0, {});
    btns->OnDown("Reset");
    Confirm();
    EXPECT_EQ(SceneLoader::sceneName, carried ? "Level_Chaos_ResetArea" : "Level_1");
    Restart();
  }
}

TEST_F(SystemBtnsTest, ASaveRefusedDuringALoadDropsTheQuitAndSaysSo) {
  UI_SystemBtns* btns = Pause(20);
  ASSERT_NE(btns, nullptr);
  SaveManager::isLoad = true;
  btns->OnDown("Quit");
  Confirm();
  Frames(5);
  SaveManager::isLoad = false;
  EXPECT_FALSE(eng::QuitRequest::IsRequested()) << "the quit is dropped with the save";
  EXPECT_TRUE(log->HasOrdinary("UI_SystemBtns: \"Quit\" cannot save now"));
  EXPECT_TRUE(UIManager::floatList.size() + UIManager::tipsList.size() > 0) << "a floating tip tells the player";
}

TEST_F(SystemBtnsTest, LeftAndRightStepTheCursorAndAcceptPressesOnlyWithThePauseWindowOnTop) {
  UI_SystemBtns* btns = Pause(20);
  ASSERT_NE(btns, nullptr);
  EXPECT_EQ(btns->index, 0);
  Tap(GameInput::moveKey()[3]);
  EXPECT_EQ(btns->index, 3) << "left from the first wraps to the last";
  Tap(GameInput::moveKey()[1]);
  Tap(GameInput::moveKey()[1]);
  EXPECT_EQ(btns->index, 1);
  EXPECT_EQ(btns->select->transform.position().y, btns->buttonList[1]->transform.position().y);
  Tap(GameInput::acceptKey()[0]);
  ASSERT_TRUE(UI_Seting::isShow) << "accept on \"Option\" opens the settings";
  Tap(GameInput::moveKey()[1]);
  EXPECT_EQ(btns->index, 1) << "the settings on top take the keys";

  // One cancel closes the settings and leaves the pause window open.
  Tap(GameInput::cancelKey()[0]);
  EXPECT_FALSE(UI_Seting::isShow);
  Frames(2);
  EXPECT_TRUE(UI_ItemContrast::isShow);
  EXPECT_TRUE(UIManager::isWindowShow<UI_ItemContrast>());
}

}  // namespace
