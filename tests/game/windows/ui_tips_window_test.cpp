// The message box: single-prompt and choice mode, answered by touch, by the accept key and by
// the cancel and pause keys; the delay; refilling; and what it keeps from the window manager.
#include "game/windows/ui_tips_window.hpp"

#include <gtest/gtest.h>

#include "engine/ui/ui_label.hpp"
#include "game/framework/game_input.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "tests/game/ui/window_fixture.hpp"

namespace {

// `applied` and `cancelled` count how often each action of the box ran, so a test can tell a
// confirm from a cancel and catch an action that runs twice.
class TipsWindowTest : public window_test::WindowWorld {
 protected:
  void SetUp() override {
    WindowWorld::SetUp();
    Open();
  }
  /// Shows a box; with `choice` it has both actions and a cancel text.
  void ShowBox(bool choice, bool withApply = true) {
    // Without `choice` the cancel text is empty and the cancel action null, which makes a single
    // prompt. With `withApply` false as well, the box has no action at all.
    UI_TipsWindow::Show("message", "title", "OK", choice ? "Cancel" : "",
                        withApply ? std::function<void()>([this] { ++applied; }) : nullptr,
                        choice ? std::function<void()>([this] { ++cancelled; }) : nullptr);
    box = UI_TipsWindow::lastShow.Get();
    ASSERT_NE(box, nullptr);
  }
  static eng::SceneObject* Child(UI_TipsWindow* b, const char* path) {
    eng::Transform* t = b->sceneObject()->transform.Find(path);
    return t ? t->sceneObject() : nullptr;
  }
  /// Lets the input delay pass (at most three frames).
  void PastDelay() { Frames(3); }
  // Asks both the box's own flag and the window manager's list, as the two are kept separately and
  // have to agree for an open box.
  static bool BoxOpen() { return UI_TipsWindow::isShow && UIManager::windows.Contains("UI_TipsWindow"); }
  /// Whether the touch panel shows its child at `path`.
  static bool PanelShows(const char* path) {
    eng::Transform* t = Panel()->panel->transform.Find(path);
    return t && t->sceneObject()->IsActiveSelf();
  }
  static bool MenuButtonsShown() { return PanelShows("UIBtns/AcceptBtn") && PanelShows("UIBtns/CancelBtn"); }
  // Not the opposite of MenuButtonsShown: with just one of the two buttons showing, both return
  // false, so a half-updated panel fails either check.
  static bool MenuButtonsHidden() { return !PanelShows("UIBtns/AcceptBtn") && !PanelShows("UIBtns/CancelBtn"); }

  UI_TipsWindow* box = nullptr;
  int applied = 0, cancelled = 0;
};

TEST_F(TipsWindowTest, ShowFillsTheBoxOnTheTopLayer) {
  ShowBox(true);
  EXPECT_TRUE(UI_TipsWindow::isShow);
  EXPECT_EQ(box->text->text(), "message");
  EXPECT_EQ(box->title->text(), "title");
  EXPECT_FALSE(box->isOne);
  EXPECT_FALSE(Child(box, "NextTips")->IsActiveSelf());
  EXPECT_FALSE(box->applyBtn->IsActiveSelf()) << "the box's own buttons stay hidden";
  EXPECT_FALSE(box->cancelBtn->IsActiveSelf());
  EXPECT_EQ(box->applyBtn->transform.Find("R_Text")->sceneObject()->Get<eng::UiLabel>()->text(), "OK");
  EXPECT_EQ(box->cancelBtn->transform.Find("R_Text")->sceneObject()->Get<eng::UiLabel>()->text(), "Cancel");
  EXPECT_EQ(box->sceneObject()->Get<eng::Canvas>()->sortingOrder, 25000);
  EXPECT_FLOAT_EQ(box->sceneObject()->transform.localScale.x, 1.25f);
  EXPECT_EQ(UIManager::windowCount, 1);
  EXPECT_TRUE(MenuButtonsShown());
  EXPECT_TRUE(PanelShows("ArrowBtns")) << "the arrows' holder, with every arrow hidden";
  for (const char* arrow : {"ArrowBtns/U_Btn", "ArrowBtns/D_Btn", "ArrowBtns/L_Btn", "ArrowBtns/R_Btn"})
    EXPECT_FALSE(PanelShows(arrow)) << arrow;
  EXPECT_TRUE(box->closeBtnItem() == nullptr) << "the template's hidden CloseBtn stands in for a close button";
}

TEST_F(TipsWindowTest, TheModeFollowsTheActionsAndTheCancelText) {
  struct Case {
    const char* what;
    bool apply, cancel;
    const char* cancelText;
    bool isOne;
  };
  // The rows fit one rule: the box is a single prompt when it has no action or when its cancel
  // text is empty. The first row shows that a cancel text alone does not make a choice, the last
  // that a cancel action with a text does, even without a confirm action.
  const Case cases[] = {
      {"no actions", false, false, "Cancel", true},
      {"a confirm action without a cancel text", true, false, "", true},
      {"actions and a cancel text", true, true, "Cancel", false},
      {"only a cancel action with a cancel text", false, true, "Cancel", false},
  };
  for (const Case& c : cases) {
    UI_TipsWindow::Show("m", "t", "OK", c.cancelText, c.apply ? std::function<void()>([] {}) : nullptr,
                        c.cancel ? std::function<void()>([] {}) : nullptr);
    UI_TipsWindow* b = UI_TipsWindow::lastShow.Get();
    EXPECT_EQ(b->isOne, c.isOne) << c.what;
    EXPECT_EQ(Child(b, "NextTips")->IsActiveSelf(), c.isOne) << c.what;
  }
  // No box is closed inside the loop, so a count above 1 would mean that Show had opened another
  // window and not reused the open one.
  EXPECT_EQ(UIManager::windowCount, 1) << "each Show refilled the one box";
}

TEST_F(TipsWindowTest, ASinglePromptClosesOnATapOnceTheDelayHasPassed) {
  ShowBox(false);
  Tap({100, 100});  // pressed in the box's first frame: the delay runs first
  EXPECT_TRUE(BoxOpen());
  PastDelay();
  Tap({100, 100});
  EXPECT_FALSE(UI_TipsWindow::isShow);
  EXPECT_FALSE(UIManager::windows.Contains("UI_TipsWindow"));
  EXPECT_EQ(applied, 1) << "a tap confirms";
  // The accept key is swallowed even though a tap gave the answer, so the confirm cannot also
  // reach whatever lies below.
  EXPECT_EQ(GameInput::keyState[GameInput::acceptKey()[0]], GameInput::kSwallowed);
  // `box` can still be read after closing because the object is only switched off and kept for
  // reuse.
  EXPECT_FALSE(box->sceneObject()->IsActiveSelf()) << "back in the pool";
  EXPECT_TRUE(MenuButtonsHidden());
}

TEST_F(TipsWindowTest, TheDelayPassesInThreeFramesAlsoWhileTimeStands) {
  // With the time scale at 0, a delay counted in scaled time would not run out, and a box shown in
  // a paused game could not be closed.
  eng::Clock::timeScale = 0;
  ShowBox(false, false);
  Frames(3);
  Tap({640, 360});
  EXPECT_FALSE(BoxOpen()) << "a box without actions closes on a tap";
  EXPECT_EQ(applied, 0);
}

TEST_F(TipsWindowTest, ASinglePromptIgnoresTheKeys) {
  ShowBox(false);
  PastDelay();
  PressKey(GameInput::acceptKey());
  PressKey(GameInput::cancelKey());
  PressKey(GameInput::pauseKey());
  EXPECT_TRUE(BoxOpen());
  EXPECT_EQ(applied, 0);
}

TEST_F(TipsWindowTest, AChoiceIsAnsweredByTheKeysOnly) {
  struct Case {
    const char* what;
    // Takes the fixture as an argument so that the table's captureless lambdas can reach its Tap
    // and PressKey.
    std::function<void(TipsWindowTest&)> answer;
    int applied, cancelled;
    bool open;
  };
  const Case cases[] = {
      {"a tap elsewhere",
       [](TipsWindowTest& t) {
         t.Tap({100, 100});
       },
       0, 0, true},
      {"accept", [](TipsWindowTest& t) { t.PressKey(GameInput::acceptKey()); }, 1, 0, false},
      {"cancel", [](TipsWindowTest& t) { t.PressKey(GameInput::cancelKey()); }, 0, 1, false},
      {"pause", [](TipsWindowTest& t) { t.PressKey(GameInput::pauseKey()); }, 0, 1, false},
      {"accept and cancel in one frame confirm only",
       [](TipsWindowTest& t) {
         // Cancel is set down before PressKey runs its frame, so the box finds both keys down
         // together. It is let go afterwards so that it does not carry over into later checks.
         GameInput::SetKeyDown(GameInput::cancelKey()[0]);
         t.PressKey(GameInput::acceptKey());
         GameInput::SetKeyUp(GameInput::cancelKey()[0], true);
       },
       1, 0, false},
  };
  for (const Case& c : cases) {
    // The counters are shared by all cases, so each starts from zero and is judged on its own
    // answer.
    applied = cancelled = 0;
    ShowBox(true);
    PastDelay();
    c.answer(*this);
    EXPECT_EQ(applied, c.applied) << c.what;
    EXPECT_EQ(cancelled, c.cancelled) << c.what;
    EXPECT_EQ(BoxOpen(), c.open) << c.what;
    if (!c.open) {
      EXPECT_TRUE(MenuButtonsHidden()) << c.what;
    }
    // The tap leaves its box open; destroying it gives the next case a new box and not a refilled
    // one.
    if (c.open) box->Destroy();
  }
  // The key that answered is swallowed, so the window below does not take the same press.
  ShowBox(true);
  PastDelay();
  PressKey(GameInput::acceptKey());
  EXPECT_EQ(GameInput::keyState[GameInput::acceptKey()[0]], GameInput::kSwallowed);
}

TEST_F(TipsWindowTest, WhileABoxIsOpenTheWindowManagerTakesNoKeys) {
  OpenWin("WinA");
  ShowBox(true);
  PastDelay();
  // The map key would open UI_Map if the window manager were listening.
  PressKey(GameInput::mapKey());
  EXPECT_FALSE(UIManager::windows.Contains("UI_Map"));
  PressKey(GameInput::cancelKey());  // the box takes it
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(UIManager::windows.Contains("WinA")) << "the window below kept its cancel";

  // The same for escape, which has two ways to go wrong here: closing WinA or opening the pause
  // window, UI_ItemContrast.
  ShowBox(true);
  PastDelay();
  PressEscape();
  EXPECT_TRUE(UIManager::windows.Contains("WinA"));
  EXPECT_FALSE(UIManager::windows.Contains("UI_ItemContrast"));
  box->Destroy();
  // The counterpart to the checks above: the same key does close WinA once the box is gone, so it
  // was the box that held it back.
  PressKey(GameInput::cancelKey());
  EXPECT_FALSE(UIManager::windows.Contains("WinA")) << "with the box gone the keys work again";
}

TEST_F(TipsWindowTest, ShowDropsTheKeyEventsOfAcceptAndCancel) {
  int fired = 0;
  // Both events are registered before the box is shown, because it is Show that removes them. The
  // accept press at the end proves that they are dropped for good and not just held until the box
  // closes.
  GameInput::AddKeyFastEvent(GameInput::acceptKey(), GameAction::Once([&] { ++fired; }));
  GameInput::AddKeyFastEvent(GameInput::cancelKey(), GameAction::Once([&] { ++fired; }));
  ShowBox(true);
  EXPECT_EQ(GameInput::keyEventList.count(GameInput::acceptKey()[0]), 0u);
  EXPECT_EQ(GameInput::keyEventList.count(GameInput::cancelKey()[0]), 0u);
  PastDelay();
  PressKey(GameInput::acceptKey());
  EXPECT_EQ(fired, 0);
}

TEST_F(TipsWindowTest, AnActionMayShowTheNextBox) {
  // The second box is asked for from inside the first one's confirm action, while the first is
  // being answered. Closing the first must not take the second along, and the count must stay at
  // one window.
  UI_TipsWindow::Show(
      "first", "t", "OK", "", [] { UI_TipsWindow::Show("second", "t", "OK", "", nullptr, nullptr); }, nullptr);
  PastDelay();
  Tap({10, 10});
  ASSERT_TRUE(BoxOpen()) << "the second box is open";
  EXPECT_EQ(UI_TipsWindow::lastShow->text->text(), "second");
  EXPECT_EQ(UIManager::windowCount, 1);
  // The second box has an input delay of its own, so the tap that answered the first cannot answer
  // it too.
  PastDelay();
  Tap({10, 10});
  EXPECT_FALSE(BoxOpen());
  EXPECT_EQ(UIManager::windowCount, 0);
}

TEST_F(TipsWindowTest, ABoxGoneWithItsSceneNoLongerBlocksTheKeys) {
  ShowBox(true);
  Open(GameManager::ManagerType::Story);  // a new scene: the box went with the old one
  // isShow is static and would outlive the scene. If it stayed true, the window manager would go
  // on ignoring keys for a box that no longer exists, and the escape below would not open the
  // pause window.
  EXPECT_FALSE(UI_TipsWindow::isShow);
  PressEscape();
  EXPECT_TRUE(UIManager::windows.Contains("UI_ItemContrast"));
}

}  // namespace
