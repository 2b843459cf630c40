// The window manager: table order and slot reuse, layer orders, the window count, the keys that
// close the last window and open the pause and map windows, and the floating-tip queue.
#include "game/ui/ui_manager.hpp"

#include <gtest/gtest.h>

#include "engine/core/clock.hpp"
#include "engine/input/pads.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "game/windows/ui_map.hpp"
#include "game/windows/ui_mini_map.hpp"
#include "game/windows/ui_seting.hpp"
#include "game/windows/ui_tips_window.hpp"
#include "tests/game/ui/window_fixture.hpp"

namespace {

using window_test::WindowWorld;
using Strings = std::vector<std::string>;

// Every test starts with the scene's UI already opened; those that need another kind of scene call
// Open again with its type.
class UIManagerTest : public WindowWorld {
 protected:
  void SetUp() override {
    WindowWorld::SetUp();
    Open();
  }
};

TEST_F(UIManagerTest, ANewNameTakesTheLastVacatedPlaceAndTheLastWindowIsTheLastInOrder) {
  WindowBase* a = OpenWin("WinA");
  OpenWin("WinB");
  a->Destroy();
  // WinA's place at the front is free, so WinC goes there instead of behind WinB. Order in the
  // table therefore differs from order of opening.
  OpenWin("WinC");
  EXPECT_EQ(TableOrder(), (Strings{"WinC", "WinB"}));
  EXPECT_EQ(UIManager::windowCount, 2);

  UIManager::CloseLastWindow(false);
  EXPECT_EQ(TableOrder(), Strings{"WinC"}) << "B was last, though C opened after it";

  // Places vacated one after another are reused last first.
  OpenWin("WinA");
  OpenWin("WinB");
  UIManager::windows.Find("WinC")->window->Destroy();
  UIManager::windows.Find("WinA")->window->Destroy();
  // The table was WinC, WinA, WinB, and the first two were vacated in that order. Slow takes
  // WinA's place, the last one freed, and Deep then takes WinC's.
  OpenWin("Slow");
  OpenWin("Deep");
  EXPECT_EQ(TableOrder(), (Strings{"Deep", "Slow", "WinB"}));
}

TEST_F(UIManagerTest, OpeningAnOpenWindowReturnsItAndChangesNothing) {
  WindowBase* a = OpenWin("WinA");
  ASSERT_NE(a, nullptr);
  a->isShow = false;  // marks init: a second init would set it again (shown at once)
  EXPECT_EQ(OpenWin("WinA"), a);
  EXPECT_FALSE(a->isShow) << "init did not run again";
  EXPECT_EQ(UIManager::windowCount, 1);
  // WinA's component is not a UI_Map, so the typed call returns null. It must not open a second
  // WinA either, which the unchanged count shows.
  EXPECT_EQ(UIManager::AddWindow<UI_Map>("WinA", UILayers::WINDOW_LAYER, true), nullptr)
      << "an open window of another type gives nothing";
  EXPECT_EQ(UIManager::windowCount, 1);
}

TEST_F(UIManagerTest, TemplatesThatCannotOpenRegisterNothing) {
  EXPECT_EQ(OpenWin("NoSuchWindow"), nullptr);
  EXPECT_TRUE(log->HasError("找不到预制件："));
  // This template exists but lacks a window component, a later failure than the missing one above.
  // Neither may leave a count or a table entry behind, or the keys would act as if a window were
  // open.
  EXPECT_EQ(OpenWin("Plain"), nullptr);
  EXPECT_TRUE(log->HasError("\"Plain\" has no window component"));
  EXPECT_EQ(UIManager::windowCount, 0);
  EXPECT_TRUE(UIManager::windows.Empty());
}

TEST_F(UIManagerTest, EachWindowSortsOneAboveTheHighestCanvasOfItsLayer) {
  // An empty layer gives the start of its band. The bands checked below lie 3000 apart, from 10000
  // to 25000.
  EXPECT_EQ(UIManager::GetLayersOrderNum(UILayers::WINDOW_LAYER), 16000);
  WindowBase* a = OpenWin("WinA");
  EXPECT_EQ(OrderOf(a->sceneObject()), 16000);
  WindowBase* b = OpenWin("WinB");
  EXPECT_EQ(OrderOf(b->sceneObject()), 16001);
  OpenWin("Deep");  // 16002, with an inactive child canvas at 16005
  // The inactive child counts as well: the highest order is 16005, so the next is 16006 and not
  // 16003. Otherwise the child would cover the next window once it was switched on.
  EXPECT_EQ(UIManager::GetLayersOrderNum(UILayers::WINDOW_LAYER), 16006);
  EXPECT_EQ(OrderOf(OpenWin("WinC")->sceneObject()), 16006);

  // Each layer has its band; the float layer already holds the tip plane made by init.
  EXPECT_EQ(UIManager::GetLayersOrderNum(UILayers::BOTTOM_LAYER), 10000);
  EXPECT_EQ(UIManager::GetLayersOrderNum(UILayers::NORMALE_LAYER), 13000);
  EXPECT_EQ(OrderOf(UIManager::floatTipspPrent.Get()), 19000);
  EXPECT_EQ(UIManager::GetLayersOrderNum(UILayers::FLOAT_LAYER), 19001);
  EXPECT_EQ(UIManager::GetLayersOrderNum(UILayers::AFTER_LAYER), 22000);
  EXPECT_EQ(UIManager::GetLayersOrderNum(UILayers::LAST_LAYER), 25000);
  // 9 is not one of the layers; such a value falls back to the order of the bottom layer.
  EXPECT_EQ(UIManager::GetLayerOrder(static_cast<UILayers>(9)), 10000);

  eng::SceneObject* guide = UIManager::Add("WinA", UILayers::BOTTOM_LAYER);
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(OrderOf(guide), 10000);
  EXPECT_EQ(UIManager::windowCount, 4) << "Add places an object without counting it";
  // The guide itself holds 10000, so the next free order is 10001, and two steps of 10 make 10021.
  UIManager::SetPlaneLayer(guide, UILayers::BOTTOM_LAYER, 2);
  EXPECT_EQ(OrderOf(guide), 10021) << "upLayer lifts it by 10 per step above the next free order";
}

TEST_F(UIManagerTest, AClosedWindowLeavesItsFirstLayerAndGoneObjectsLeaveEveryList) {
  WindowBase* a = OpenWin("WinA");
  eng::SceneObject* obj = a->sceneObject();
  a->Destroy();
  EXPECT_TRUE(UIManager::GetLayerList(UILayers::WINDOW_LAYER).empty());
  // The object comes back from the pool and opens in another layer. Its canvas gets the new
  // layer's order, 22000, while the layer recorded for it remains that of its first opening.
  WindowBase* again = OpenWin("WinA", UILayers::AFTER_LAYER);
  ASSERT_EQ(again->sceneObject(), obj) << "the pooled object is reused";
  UILayers recorded;
  ASSERT_TRUE(UIManager::GetRecordedLayer(obj, recorded));
  EXPECT_EQ(recorded, UILayers::WINDOW_LAYER) << "the first layer stays the recorded one";
  EXPECT_EQ(OrderOf(obj), 22000);

  WindowBase* d = OpenWin("Destroyed", UILayers::AFTER_LAYER);
  eng::SceneObject* dead = d->sceneObject();
  d->Destroy();
  // This window's object is destroyed on closing instead of pooled. The old pointer serves only as
  // a key for the lookup and must not be followed.
  EXPECT_FALSE(UIManager::GetRecordedLayer(dead, recorded)) << "its record went with it";
  eng::DestroyNow(obj);  // gone without closing
  EXPECT_TRUE(UIManager::GetLayerList(UILayers::AFTER_LAYER).empty());
  EXPECT_EQ(UIManager::GetLayersOrderNum(UILayers::AFTER_LAYER), 22000);
}

TEST_F(UIManagerTest, TheCountNeverDropsBelowZeroAfterClear) {
  WindowBase* a = OpenWin("WinA");
  OpenWin("WinB");
  UIManager::Clear();
  EXPECT_EQ(UIManager::windowCount, 0);
  EXPECT_TRUE(UIManager::windows.Empty());
  // Clear forgets the windows but does not close them, so this one still runs its closing code
  // later. Taking it off the count then would give -1, and the next window opened would bring the
  // count to 0, as if none were open.
  a->Destroy();  // a window shown before Clear closes afterwards
  EXPECT_EQ(UIManager::windowCount, 0);
  OpenWin("WinC");
  EXPECT_EQ(UIManager::windowCount, 1) << "a later window is still taken for one";

  // An entry whose window died is dropped by the key close and by reopening its name.
  eng::DestroyNow(UIManager::windows.Find("WinC")->window->sceneObject());
  // Destroying the object directly skips the closing code, so the entry and its count are still
  // there. Opening the name again has to drop them first, or the count would be 2.
  OpenWin("WinC");
  EXPECT_EQ(UIManager::windowCount, 1);
  eng::DestroyNow(UIManager::windows.Find("WinC")->window->sceneObject());
  UIManager::CloseLastWindow(false);
  EXPECT_EQ(UIManager::windowCount, 0);
  EXPECT_TRUE(UIManager::windows.Empty());
  EXPECT_FALSE(UIManager::isWindowShow<WindowBase>());
}

TEST_F(UIManagerTest, InitCountsTheWindowsAlreadyInTheScene) {
  OpenWin("WinA");
  OpenWin("WinB")->sceneObject()->SetActive(false);
  // init counts afresh from the scene: WinB is inactive and left out. The table is emptied and not
  // rebuilt, so a window can be counted without being found by name.
  UIManager::init();
  EXPECT_EQ(UIManager::windowCount, 1) << "the active one";
  EXPECT_TRUE(UIManager::windows.Empty());
}

TEST_F(UIManagerTest, TheTouchPanelShowsMenuButtonsWhileAWindowIsOpen) {
  UI_GameInput* panel = Panel();
  ASSERT_NE(panel, nullptr);
  // Starts from type 0, the one the panel returns to when the last window closes. The first
  // opening changes it to 1, and closing WinA changes nothing while WinB is still open.
  panel->ChangeType(0);
  WindowBase* a = OpenWin("WinA");
  EXPECT_EQ(panel->lastType, 1);
  WindowBase* b = OpenWin("WinB");
  a->Destroy();
  EXPECT_EQ(panel->lastType, 1);
  b->Destroy();
  EXPECT_EQ(panel->lastType, 0);

  // -1 marks a hidden panel. Opening or closing a window must not overwrite it, or the buttons
  // would appear where they had been put away.
  panel->ChangeType(-1);
  OpenWin("WinA")->Destroy();
  EXPECT_EQ(panel->lastType, -1) << "a hidden panel stays hidden";
}

TEST_F(UIManagerTest, TheCancelKeyClosesTheLastClosableShownWindow) {
  OpenWin("WinA");
  OpenWin("WinB");
  PressKey(GameInput::cancelKey());
  EXPECT_EQ(TableOrder(), Strings{"WinA"});
  // One press may arrive through several keys. All three are marked as swallowed, so the press
  // that closed a window is not read again as another command.
  EXPECT_EQ(GameInput::keyState[GameInput::cancelKey()[0]], GameInput::kSwallowed);
  EXPECT_EQ(GameInput::keyState[eng::KeyCode::Escape], GameInput::kSwallowed);
  EXPECT_EQ(GameInput::keyState[eng::GamepadButton(1)], GameInput::kSwallowed);

  OpenWin("Stubborn");
  PressKey(GameInput::cancelKey());
  EXPECT_EQ(TableOrder(), (Strings{"WinA", "Stubborn"})) << "it refuses key closing";
  UIManager::CloseLastWindow(true);
  EXPECT_EQ(TableOrder(), Strings{"WinA"}) << "unless forced";

  WindowBase* slow = OpenWin("Slow");
  // isShow turns true only when the show animation is over, and until then the key leaves the
  // window alone. Thirty frames are enough for that; closing has an animation too, so the entry
  // goes only after another wait.
  PressKey(GameInput::cancelKey());
  EXPECT_TRUE(UIManager::windows.Contains("Slow")) << "still playing its show animation";
  Frames(30);
  ASSERT_TRUE(slow->isShow);
  PressKey(GameInput::cancelKey());
  EXPECT_TRUE(slow->IsClosing());
  Frames(30);
  EXPECT_EQ(TableOrder(), Strings{"WinA"});
}

TEST_F(UIManagerTest, EscapeOpensThePauseWithNoWindowOpenAndClosesTheLastOtherwise) {
  PressEscape();
  ASSERT_TRUE(UIManager::windows.Contains("UI_ItemContrast"));
  EXPECT_TRUE(UI_ItemContrast::isShow);
  EXPECT_EQ(GameManager::gameState, GameState::Pause);
  EXPECT_EQ(eng::Clock::timeScale, 0);
  EXPECT_EQ(GameInput::keyState[eng::KeyCode::Escape], GameInput::kSwallowed);

  // Escape both opens and closes, so the press has to be used up by the close. If it were still
  // readable, the table would be empty for a moment and the same press would open the pause again.
  PressEscape();
  EXPECT_FALSE(UIManager::windows.Contains("UI_ItemContrast"));
  EXPECT_EQ(UIManager::windowCount, 0);
  EXPECT_FALSE(UI_ItemContrast::isShow);
  EXPECT_EQ(eng::Clock::timeScale, 1);
  EXPECT_EQ(GameManager::gameState, GameState::Run) << "the second press closed, it did not open again";

  OpenWin("WinA");
  PressEscape();
  EXPECT_TRUE(UIManager::windows.Empty()) << "Escape closes another window as well";
}

TEST_F(UIManagerTest, ThePauseKeyOnlyOpensAndOnlyWhenNoWindowIsOpen) {
  OpenWin("WinA");
  PressKey(GameInput::pauseKey());
  EXPECT_EQ(TableOrder(), Strings{"WinA"});
  EXPECT_EQ(GameManager::gameState, GameState::Run);
  // With the window gone the same key works, which shows that it was the open window that held it
  // back before.
  UIManager::windows.Find("WinA")->window->Destroy();
  PressKey(GameInput::pauseKey());
  EXPECT_EQ(TableOrder(), Strings{"UI_ItemContrast"});
  EXPECT_EQ(GameManager::gameState, GameState::Pause);
  PressKey(GameInput::pauseKey());
  EXPECT_EQ(TableOrder(), Strings{"UI_ItemContrast"}) << "the pause key does not close";
  EXPECT_EQ(UIManager::windowCount, 1);
}

TEST_F(UIManagerTest, ThePauseAndMapKeysRestWhereTheyMustNotAct) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  // Each case sets a single blocking state, tries all three keys, and then resets the lot. One
  // state at a time shows that each blocks by itself.
  const Case cases[] = {
      {"the settings window is open", [] { UI_Seting::isShow = true; }},
      {"the game is over", [] { GameManager::gameState = GameState::gameOver; }},
      {"a message box is open", [] { UI_TipsWindow::isShow = true; }},
  };
  for (const Case& c : cases) {
    c.arrange();
    PressEscape();
    PressKey(GameInput::pauseKey());
    PressKey(GameInput::mapKey());
    EXPECT_TRUE(UIManager::windows.Empty()) << c.what;
    UI_Seting::isShow = false;
    GameManager::gameState = GameState::Run;
    UI_TipsWindow::isShow = false;
  }
}

TEST_F(UIManagerTest, TheMapKeyOpensTheMapAndClosesTheLastWindow) {
  PressKey(GameInput::mapKey());
  ASSERT_TRUE(UIManager::isWindowShow<UI_Map>());
  auto* map = dynamic_cast<UI_Map*>(UIManager::windows.Find("UI_Map")->window.Get());
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->miniMap.Get(), nullptr);
  EXPECT_FALSE(map->miniMap->isWarp) << "the map, not the warp list";
  EXPECT_EQ(eng::Clock::timeScale, 0) << "the map stops time";
  EXPECT_EQ(GameManager::gameState, GameState::Pause);
  EXPECT_TRUE(log->HasError("the scene has no \"Terrain\"")) << "a scene without a stage has nothing to draw";
  Frames(1);

  // WinA now stands after the map in the table, so the first press closes WinA and the second the
  // map. When WinA is alone, as further down, one press both closes it and opens the map.
  OpenWin("WinA");
  PressKey(GameInput::mapKey());
  EXPECT_EQ(TableOrder(), Strings{"UI_Map"}) << "the window after the map closed, not the map";
  PressKey(GameInput::mapKey());
  Frames(1);
  EXPECT_TRUE(UIManager::windows.Empty());
  EXPECT_EQ(eng::Clock::timeScale, 1) << "closing it lets time run again";
  EXPECT_EQ(GameManager::gameState, GameState::Run);

  OpenWin("WinA");
  PressKey(GameInput::mapKey());
  EXPECT_EQ(TableOrder(), Strings{"UI_Map"}) << "the open window closed and the map opened";
  // The map was opened twice in this test, but the missing terrain is reported only the first
  // time.
  EXPECT_EQ(log->Count("the scene has no \"Terrain\""), 1) << "told once";
}

TEST_F(UIManagerTest, LosingTheGamepadInBattleOpensThePause) {
  // The input says a gamepad is in use although none is connected. That alone must not pause the
  // game here, as the scene is not a battle.
  GameInput::SetIsJoycon(true);
  Frames(1);
  EXPECT_TRUE(UIManager::windows.Empty()) << "not outside battle scenes";

  const int slot = eng::Pads::Connect("Xbox Controller");
  Open(GameManager::ManagerType::Battle);
  EXPECT_TRUE(UIManager::windows.Empty()) << "the pad is still there";
  // The scene is now a battle and the pad was there when it opened, so its loss is the one thing
  // that changes before the next frame.
  eng::Pads::Disconnect(slot);
  Frames(1);
  EXPECT_EQ(TableOrder(), Strings{"UI_ItemContrast"});
  EXPECT_EQ(GameManager::gameState, GameState::Pause);
  EXPECT_EQ(eng::Clock::timeScale, 0);
  Frames(1);
  EXPECT_EQ(UIManager::windowCount, 1) << "not again while a window is open";
}

TEST_F(UIManagerTest, TheLoginSceneTakesNoPauseOrMapKeys) {
  Open(GameManager::ManagerType::login);
  PressEscape();
  PressKey(GameInput::mapKey());
  EXPECT_TRUE(UIManager::windows.Empty());
}

TEST_F(UIManagerTest, QueuedTipsEachWaitUntilEveryTipOnScreenHasRisen) {
  for (const char* msg : {"one", "two", "three"}) UIManager::FloatTips(msg);
  std::vector<eng::Ref<eng::SceneObject>> seen;
  int frames = 0;
  while (frames < 400 && (!UIManager::tipsList.empty() || !UIManager::floatList.empty())) {
    // Heights are read before the frame, since the decision to start a tip depends on where the
    // others stood then; afterwards they have risen further and the new one is in the list.
    std::vector<float> heights;
    heights.reserve(UIManager::floatList.size());
    for (auto& t : UIManager::floatList) heights.push_back(t->transform.localPosition.y);
    const std::size_t before = UIManager::floatList.size();
    const bool queued = !UIManager::tipsList.empty();
    Frames(1);
    ++frames;
    // Tips still queued and tips seen add up to 3 before each frame. When one leaves the queue the
    // sum drops to 2 until it is noted in seen, as with the first: 2 queued + 0 seen.
    const bool started = queued && UIManager::tipsList.size() + seen.size() < 3;
    if (started) {
      seen.push_back(UIManager::floatList.back());
      for (float h : heights) EXPECT_GE(h, 115) << "a tip started while one below it was still low";
    } else if (queued) {
      bool low = false;
      for (float h : heights) low |= h < 115;
      // The opposite check: a tip may wait only while some tip is below 115. With an empty screen
      // low stays false, so the first tip has to start without delay.
      EXPECT_TRUE(low) << "a tip waited although every tip had risen";
    }
    EXPECT_LE(UIManager::floatList.size(), before + 1) << "at most one tip starts per frame";
  }
  ASSERT_EQ(seen.size(), 3u);
  // 1.2 s are 72 frames at 60 a second. The second and third tip each start more than 10 frames
  // after the one before, so the whole run takes more than 92.
  EXPECT_GT(frames, 72 + 2 * 10) << "each tip lasts 1.2 s and the later ones start apart";
  EXPECT_TRUE(UIManager::floatList.empty()) << "every tip ended";
  for (auto& t : seen) {
    ASSERT_TRUE(t.IsAlive());
    EXPECT_FALSE(t->IsActiveSelf()) << "back in the pool";
  }
}

TEST_F(UIManagerTest, TipsOfAnEndedSceneAreDroppedAndTheQueueGoesOn) {
  UIManager::ShowFloatTips("old");
  ASSERT_EQ(UIManager::floatList.size(), 1u);
  // Destroys the tip's object while floatList still refers to it, as happens when a scene goes
  // away. The next frame has to discard that entry; if it counted as a tip that had not risen, the
  // queue would wait for good.
  eng::DestroyNow(UIManager::floatList[0].Get());
  UIManager::FloatTips("new");
  Frames(1);
  ASSERT_EQ(UIManager::floatList.size(), 1u);
  EXPECT_TRUE(UIManager::tipsList.empty());
  auto* label = UIManager::floatList[0]->transform.Find("Text")->sceneObject()->Get<eng::UiLabel>();
  EXPECT_EQ(label->text(), "new");
}

}  // namespace
