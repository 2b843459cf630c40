// The window base: show and hide animations gate closing, the close button, the hand-back to
// the pool or to destruction, destroyAction, and the close button a pooled window keeps.
#include "game/ui/window_base.hpp"

#include <gtest/gtest.h>

#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/ui/window_fixture.hpp"

namespace {

// Opens the scene in SetUp, so the UI manager is running before a test opens its first window.
class WindowBaseTest : public window_test::WindowWorld {
 protected:
  void SetUp() override {
    WindowWorld::SetUp();
    Open();
  }
  static int CloseButtons(eng::SceneObject* w) {
    int n = 0;
    for (const auto& c : w->children())
      if (!c->IsDestroyed() && c->name.rfind("CloseBtnItem", 0) == 0) ++n;
    return n;
  }
};

TEST_F(WindowBaseTest, WithoutAnimationsAWindowClosesAtOnceAndIsHandedBackInTheSameCall) {
  WindowBase* w = OpenWin("WinA");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isShow) << "closable at once";
  eng::SceneObject* obj = w->sceneObject();
  EXPECT_EQ(obj->name, "WinA") << "\"(Clone)\" is dropped";
  // No frame runs after this call, so the checks below hold only if an empty hide name finishes
  // the closing inside it.
  w->Destroy();
  EXPECT_EQ(UIManager::windowCount, 0);
  EXPECT_FALSE(obj->IsActiveSelf()) << "back in the pool";
  EXPECT_EQ(OpenWin("WinA")->sceneObject(), obj) << "and reused by the next opening";
}

TEST_F(WindowBaseTest, ClosingWaitsForTheShowAnimationAndHappensOnceDuringTheHide) {
  WindowBase* w = OpenWin("Slow");
  int closed = 0;
  w->destroyAction = [&] {
    ++closed;
    // The action sees the window still registered, so code in it can look the window up by name.
    EXPECT_TRUE(UIManager::windows.Contains("Slow")) << "runs before the window leaves the table";
  };
  eng::SceneObject* button = w->closeBtnItem();
  ASSERT_NE(button, nullptr);
  // Stops part way into the show animation; Tap runs two more frames, which must also fall within
  // it.
  Frames(2);
  Tap(button);
  EXPECT_FALSE(w->IsClosing()) << "a click during the show animation does nothing";
  // Thirty frames are enough for the show animation to end and isShow to turn true.
  Frames(30);
  ASSERT_TRUE(w->isShow);
  Tap(button);
  EXPECT_TRUE(w->IsClosing());
  // The window is already closing, so this tap must not run destroyAction a second time.
  Tap(button);  // again during the hide animation
  Frames(30);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(UIManager::windows.Contains("Slow"));
  EXPECT_EQ(UIManager::windowCount, 0);

  // The action belonged to that closing; the next opening starts without one.
  w = OpenWin("Slow");
  Frames(30);
  w->Destroy();
  Frames(30);
  // The count would be 2 if the action had outlived the first closing.
  EXPECT_EQ(closed, 1);
}

TEST_F(WindowBaseTest, APooledWindowKeepsTheCloseButtonOfItsFirstOpening) {
  WindowBase* w = OpenWin("WinA");
  eng::SceneObject* obj = w->sceneObject();
  eng::SceneObject* first = w->closeBtnItem();
  // Three rounds through the pool: a button added on each opening would leave four instead of one.
  for (int i = 0; i < 3; ++i) {
    w->Destroy();
    w = OpenWin("WinA");
    ASSERT_EQ(w->sceneObject(), obj);
  }
  EXPECT_EQ(CloseButtons(obj), 1);
  EXPECT_EQ(w->closeBtnItem(), first);
  Frames(1);
  Tap(first);
  EXPECT_FALSE(UIManager::windows.Contains("WinA")) << "the kept button still closes it";

  WindowBase* own = OpenWin("WithClose");
  // closeBtnItem stays null when the template brings its own button, so callers have to allow for
  // null.
  EXPECT_EQ(own->closeBtnItem(), nullptr);
  EXPECT_EQ(CloseButtons(own->sceneObject()), 0) << "a template's own CloseBtn is used";
  Frames(1);
  Tap(own->sceneObject()->transform.Find("CloseBtn")->sceneObject());
  EXPECT_FALSE(UIManager::windows.Contains("WithClose"));
}

TEST_F(WindowBaseTest, IsDestroyDestroysTheClosedWindow) {
  WindowBase* w = OpenWin("Destroyed");
  // The Ref can still be asked whether the object lives after Destroy, when the plain pointer w
  // must no longer be used.
  eng::Ref<eng::SceneObject> obj(w->sceneObject());
  w->Destroy();
  EXPECT_FALSE(obj.IsAlive());
  EXPECT_EQ(UIManager::windowCount, 0);
}

TEST_F(WindowBaseTest, AnInactiveWindowRefusesToClose) {
  WindowBase* w = OpenWin("WinA");
  w->sceneObject()->SetActive(false);
  // Destroy returns with the window still in the table and still counted, so hiding a window's
  // object first keeps it from closing.
  w->Destroy();
  EXPECT_TRUE(UIManager::windows.Contains("WinA"));
  EXPECT_EQ(UIManager::windowCount, 1);
}

}  // namespace
