// The revival choice after a death in the test stage: the slots it steps between, the key lock
// that clicks pass, the two ways to confirm, and the treasure it carries into the next run, once.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_manager.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/windows/ui_tips_window.hpp"
#include "tests/game/windows/end_of_run_fixture.hpp"

namespace end_of_run_test {
namespace {

class RelifeItemSelectTest : public EndOfRunWorld {
 protected:
  /// Waits out the key lock.
  void PastTheLock() { Frames(static_cast<int>(UI_RelifeItemSelect::kLockSec * 60) + 2); }
  /// Waits until the message box takes keys, then presses accept.
  void AcceptTheBox() {
    Frames(40);
    Press(GameInput::acceptKey());
  }
  /// The run ended carrying `t` into the next one.
  void ExpectCarried(const std::shared_ptr<TreasuresData>& t) {
    EXPECT_EQ(LevelSaveData::body->relifeTreasures, t);
    EXPECT_TRUE(t->isReLifeItem);
    EXPECT_TRUE(ChangingTo("Level_1"));
    EXPECT_EQ(GameManager::gameState, GameState::Run);
    EXPECT_FALSE(BattleManager::isInit);
  }
};

TEST_F(RelifeItemSelectTest, WithSlotsTwoAndFourWornItOpensOnTwoAndStepsToFourAndStops) {
  WearNew(3001);
  WearNew(5101);
  UI_RelifeItemSelect* w = DieAndChoose();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->nowIndex, 2);
  EXPECT_FLOAT_EQ(eng::Clock::timeScale, 1);
  EXPECT_EQ(UIManager::canvas()->sceneObject()->Get<eng::Canvas>()->renderMode, eng::CanvasRenderMode::Camera);
  const int looks[] = {2, 2, 1, 2, 0, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Look(w, i), looks[i]) << "slot " << i;

  PastTheLock();
  Press(GameInput::nextArrow());
  EXPECT_EQ(w->nowIndex, 4);
  EXPECT_EQ(Look(w, 4), 1);
  EXPECT_EQ(Look(w, 2), 0);
  Press(GameInput::nextArrow());
  EXPECT_EQ(w->nowIndex, 4) << "no wrap-around";
  Press(GameInput::upArrow());
  EXPECT_EQ(w->nowIndex, 2);
  Press(GameInput::upArrow());
  EXPECT_EQ(w->nowIndex, 2);
  EXPECT_EQ(LevelSaveData::body->relifeTreasures, nullptr);
}

TEST_F(RelifeItemSelectTest, KeysWaitTwoSecondsButTapsOnTheSlotsAndBtnBackDoNot) {
  WearNew(3001);
  const auto extra = WearNew(5101);
  UI_RelifeItemSelect* w = DieAndChoose();
  ASSERT_NE(w, nullptr);
  Press(GameInput::nextArrow());
  Press(GameInput::cancelKey());
  EXPECT_EQ(w->nowIndex, 2) << "the item keys wait";
  EXPECT_FALSE(UI_TipsWindow::isShow) << "the cancel key waits";
  Click(SlotButton(w, 4));
  EXPECT_EQ(w->nowIndex, 4);
  EXPECT_EQ(Look(w, 4), 1);
  Click(SlotButton(w, 4));  // a tap on the selected slot keeps it
  EXPECT_EQ(w->nowIndex, 4);
  EXPECT_FALSE(UIEventListener::Get(SlotButton(w, 1))->onClick) << "an empty slot takes no tap";
  Click(BtnBack(w));
  ExpectCarried(extra);
  EXPECT_EQ(Revival(), nullptr) << "closed";
}

TEST_F(RelifeItemSelectTest, TheCancelKeyAsksAndTheBoxStartsOverCarryingTheChoice) {
  const auto weapon = WearNew(1001);
  WearNew(3001);
  UI_RelifeItemSelect* w = DieAndChoose();
  ASSERT_NE(w, nullptr);
  PastTheLock();
  Press(GameInput::cancelKey());
  ASSERT_TRUE(UI_TipsWindow::isShow);
  EXPECT_NE(Revival(), nullptr) << "the window manager's cancel does not close it";
  UI_TipsWindow* box = UI_TipsWindow::lastShow.Get();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text->text(), CFG_Text::GetText(2066));
  EXPECT_EQ(box->title->text(), CFG_Text::GetText(63));
  // While the box is open the window takes no keys.
  Press(GameInput::nextArrow());
  EXPECT_EQ(w->nowIndex, 0);
  AcceptTheBox();
  ExpectCarried(weapon);
}

TEST_F(RelifeItemSelectTest, TheChoiceIsCarriedOnceWhateverConfirmsItAgain) {
  const auto weapon = WearNew(1001);
  SetSouls(10);
  UI_RelifeItemSelect* w = DieAndChoose();
  ASSERT_NE(w, nullptr);
  PastTheLock();
  Press(GameInput::cancelKey());  // the box asks ...
  ASSERT_TRUE(UI_TipsWindow::isShow);
  Click(BtnBack(w));  // ... a tap confirms first ...
  Click(BtnBack(w));  // ... and again ...
  AcceptTheBox();     // ... and the box
  ExpectCarried(weapon);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 5) << "the souls are halved once";
  EXPECT_EQ(log->Count("is carried into the next run"), 1);
}

TEST_F(RelifeItemSelectTest, BtnBackRefusesATreasureCarriedBeforeButTheBoxDoesNotCheck) {
  const auto weapon = WearNew(1001);
  UI_RelifeItemSelect* w = DieAndChoose();
  ASSERT_NE(w, nullptr);
  weapon->isReLifeItem = true;  // the window only opens without such a treasure worn
  Click(BtnBack(w));
  EXPECT_EQ(LevelSaveData::body->relifeTreasures, nullptr);
  EXPECT_FALSE(SceneLoader::IsChanging());
  EXPECT_NE(Revival(), nullptr);
  PastTheLock();
  Press(GameInput::cancelKey());
  AcceptTheBox();
  ExpectCarried(weapon);
}

}  // namespace
}  // namespace end_of_run_test
