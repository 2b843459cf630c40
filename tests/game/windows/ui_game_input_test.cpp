/*
 * Exercises the on-screen touch controls and the texts that name key bindings. Touches are placed
 * at a button's screen position, frames are run, and the result is read from the key states in
 * GameInput, the same states the keyboard bindings use. The panel's type picks the button set,
 * while the last kind of input decides whether the panel can be seen. The second group checks that
 * labels and hint texts follow the device in use. GameInput and several panel settings are shared
 * statics, so tests set or restore them explicitly where they matter.
 */
#include "game/windows/ui_game_input.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/clock.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/windows/input_hints.hpp"
#include "game/windows/ui_ctrl_btn_tips.hpp"
#include "tests/game/windows/touch_fixture.hpp"

namespace {

using touch_test::TouchWorld;
using Strings = std::vector<std::string>;

// Reads the object's own flag, not its parents', so a set can count as active inside a hidden
// panel. A path that is not found counts as inactive.
bool Active(UI_GameInput* panel, const char* path) {
  eng::Transform* t = panel->panel->transform.Find(path);
  return t && t->sceneObject()->IsActiveSelf();
}

TEST_F(TouchWorld, StartUpRegistersTheElevenButtonsAndTheStageShowsTheBattleSet) {
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isInit);
  Strings names;
  for (const auto& [name, ref] : panel->btnDic) names.push_back(name);
  // The comparison covers order as well as names, so it fails if the dictionary yields the buttons
  // in another sequence.
  EXPECT_EQ(names, (Strings{"CancelBtn", "AcceptBtn", "AttackBtn", "Suriken", "Jump", "Dash", "Down", "Interactive",
                            "Extract", "Muji", "Ninjustsu"}));
  // These two wait for ShowBtn, unlike the rest of the battle set.
  EXPECT_FALSE(panel->GetBtn("Interactive")->IsActiveSelf());
  EXPECT_FALSE(panel->GetBtn("Extract")->IsActiveSelf());
  EXPECT_EQ(panel->lastType, 0);
  EXPECT_TRUE(Active(panel, "BattleBtns"));
  EXPECT_TRUE(Active(panel, "DirBtn"));
  EXPECT_FALSE(Active(panel, "UIBtns"));
  EXPECT_FALSE(Active(panel, "ArrowBtns"));
  const auto* caption = panel->panel->transform.Find("UIBtns/AcceptBtn/Text")->sceneObject()->Get<eng::UiLabel>();
  EXPECT_EQ(caption->text(), "确定");
}

TEST_F(TouchWorld, ChangeTypeShowsOneButtonSetOrHidesThePanel) {
  struct Case {
    int type;
    bool panelOn, battle, dir, menu;
  };
  // Arrows are switched on first so that the first ChangeType has something to hide.
  panel->ShowArrow(3, {0, 0});
  // Types 1 and 7 both give the menu set. Type -1 follows type 0 and expects the same child flags:
  // only the panel's own flag goes off.
  for (const Case& c : {Case{1, true, false, false, true}, Case{7, true, false, false, true},
                        Case{0, true, true, true, false}, Case{-1, false, true, true, false}}) {
    panel->ChangeType(c.type);
    SCOPED_TRACE(c.type);
    EXPECT_EQ(panel->lastType, c.type);
    EXPECT_EQ(panel->panel->IsActiveSelf(), c.panelOn);
    EXPECT_EQ(Active(panel, "BattleBtns"), c.battle);
    EXPECT_EQ(Active(panel, "DirBtn"), c.dir);
    EXPECT_EQ(Active(panel, "UIBtns"), c.menu);
    EXPECT_FALSE(Active(panel, "ArrowBtns"));
  }
}

TEST_F(TouchWorld, AButtonPressIsDownThenHeldThenUpThenIdle) {
  const GameInput::KeyArray& attack = GameInput::attackKey();
  const eng::Vec2 at = ScreenOf("BattleBtns/ActionBtns/AttackBtn");
  Touch(0, at, "begin");
  Frames(1);
  EXPECT_EQ(State(attack), GameInput::kDown);
  // Down lasts a single frame, so code that reacts to a fresh press sees it once; from the next
  // frame the key reads as held for as long as the finger stays.
  Frames(1);
  EXPECT_EQ(State(attack), GameInput::kHeld) << "the second frame-counted step";
  Frames(30);
  EXPECT_EQ(State(attack), GameInput::kHeld);
  // Paused, the return to idle waits for game time.
  eng::Clock::timeScale = 0;
  Touch(0, at, "end");
  Frames(3);
  EXPECT_EQ(State(attack), GameInput::kUp);
  eng::Clock::timeScale = 1;
  Frames(2);
  EXPECT_EQ(State(attack), GameInput::kIdle);
}

TEST_F(TouchWorld, EachButtonWritesTheFirstCodeOfItsBinding) {
  struct Case {
    const char* path;
    GameInput::KeyArray& (*keys)();
  };
  const Case cases[] = {
      {"BattleBtns/ActionBtns/Suriken", &GameInput::shotKey},
      {"BattleBtns/ActionBtns/Jump", &GameInput::jumpKey},
      {"BattleBtns/ActionBtns/Dash", &GameInput::dashKey},
      {"BattleBtns/SkillBtns/Muji", &GameInput::mujutsuKey},
      {"BattleBtns/SkillBtns/Ninjustsu", &GameInput::ninjutshKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Touch(1, ScreenOf(c.path), "begin");
    Frames(1);
    EXPECT_EQ(State(c.keys()), GameInput::kDown);
    Touch(1, ScreenOf(c.path), "end");
    // Lets the release run its course from up to idle before the next button is tried.
    Frames(3);
    EXPECT_EQ(State(c.keys()), GameInput::kIdle);
  }
  // Both buttons start hidden, so they are shown and given a frame before one of them is touched.
  for (const char* name : {"Interactive", "Extract"}) panel->ShowBtn(name);
  Frames(1);
  Touch(2, ScreenOf("BattleBtns/ActionBtns/Interactive"), "begin");
  Frames(1);
  EXPECT_EQ(State(GameInput::interactKey()), GameInput::kDown);
}

TEST_F(TouchWorld, AButtonHeldWhenItsSetGoesAwayIsReleased) {
  Touch(0, ScreenOf("BattleBtns/ActionBtns/AttackBtn"), "begin");
  Frames(2);
  ASSERT_EQ(State(GameInput::attackKey()), GameInput::kHeld);
  panel->ChangeType(1);  // a window opens under the finger
  // Read without running a frame: the release happens inside ChangeType. Otherwise the attack key
  // would stay held, since the finger's own lift arrives after the button is gone.
  EXPECT_EQ(State(GameInput::attackKey()), GameInput::kUp);
  Frames(3);
  EXPECT_EQ(State(GameInput::attackKey()), GameInput::kIdle);
  // The late lift and the set's return must not start a new press or a second release.
  Touch(0, ScreenOf("BattleBtns/ActionBtns/AttackBtn"), "end");
  panel->ChangeType(0);
  Frames(3);
  EXPECT_EQ(State(GameInput::attackKey()), GameInput::kIdle) << "and stays released when the set is back";
}

TEST_F(TouchWorld, TheDropButtonWritesNoKey) {
  const eng::KeyCode dash = GameInput::dashKey().at(0);
  Touch(0, ScreenOf("BattleBtns/ActionBtns/Down"), "begin");
  Frames(3);
  EXPECT_EQ(State(dash), GameInput::kIdle);
  Touch(0, ScreenOf("BattleBtns/ActionBtns/Down"), "end");
  Frames(1);
  EXPECT_EQ(State(dash), GameInput::kIdle);
}

// Showing the accept button shifts the cancel button from x -72 to -476, 404 units aside, and
// hiding it puts it back. The position is looked up anew for each check.
TEST_F(TouchWorld, TheCancelButtonMovesAsideForTheAcceptButton) {
  panel->ChangeType(1);
  auto cancel = [&] { return panel->panel->transform.Find("UIBtns/CancelBtn")->sceneObject()->Get<eng::UiRect>(); };
  panel->SetBtn("AcceptBtn", true);
  EXPECT_EQ(cancel()->anchoredPosition(), (eng::Vec2{-476, 34}));
  panel->SetBtn("AcceptBtn", false);
  EXPECT_EQ(cancel()->anchoredPosition(), (eng::Vec2{-72, 16.4f}));
}

TEST_F(TouchWorld, ArrowsShowByTypeAndTheUpDownPairPressesMoveKeysBriefly) {
  panel->ShowArrow(1, {10, 20}, {0.5f, 0.5f, 1});
  EXPECT_TRUE(Active(panel, "ArrowBtns"));
  EXPECT_EQ(panel->panel->transform.Find("ArrowBtns")->sceneObject()->Get<eng::UiRect>()->anchoredPosition(),
            (eng::Vec2{10, 20}));
  EXPECT_EQ(panel->panel->transform.Find("ArrowBtns")->localScale, (eng::Vec3{0.5f, 0.5f, 1}));
  EXPECT_TRUE(Active(panel, "ArrowBtns/U_Btn"));
  EXPECT_TRUE(Active(panel, "ArrowBtns/D_Btn"));
  EXPECT_FALSE(Active(panel, "ArrowBtns/L_Btn"));
  Frames(1);
  Touch(0, ScreenOf("ArrowBtns/D_Btn"), "begin");
  Frames(1);
  // Index 2 is the move binding for down. The finger never lifts, yet the key is idle a frame
  // later, so a touch on an arrow gives one step where a battle button would stay held.
  EXPECT_EQ(State(Move(2)), GameInput::kDown);
  Frames(1);
  EXPECT_EQ(State(Move(2)), GameInput::kIdle) << "released at the second frame-counted step";

  struct Case {
    int type;
    bool upDown, leftRight;
  };
  // Type 2 shows the left and right pair, 3 shows both pairs and -1 shows neither. Even at -1 the
  // parent object stays on; HideArrow is what turns it off.
  for (const Case& c : {Case{2, false, true}, Case{3, true, true}, Case{-1, false, false}}) {
    panel->ShowArrow(c.type, {0, 0});
    SCOPED_TRACE(c.type);
    EXPECT_TRUE(Active(panel, "ArrowBtns"));
    EXPECT_EQ(Active(panel, "ArrowBtns/U_Btn"), c.upDown);
    EXPECT_EQ(Active(panel, "ArrowBtns/R_Btn"), c.leftRight);
  }
  panel->HideArrow();
  EXPECT_FALSE(Active(panel, "ArrowBtns"));
}

TEST_F(TouchWorld, ThePanelIsSeenAfterATouchAndHiddenWhileKeysOrAPadAreUsed) {
  auto* group = panel->panel->Get<eng::UiGroupAlpha>();
  // Seen means both drawn and able to take touches; the separate pointerHits check below tells the
  // two apart.
  auto seen = [&] { return group->alpha == 1 && group->pointerHits; };
  Frames(1);
  EXPECT_TRUE(seen());
  Key(eng::KeyCode::D, true);
  Frames(1);
  EXPECT_FALSE(seen());
  EXPECT_FALSE(group->pointerHits) << "touches pass through a hidden panel";
  Key(eng::KeyCode::D, false);
  Touch(0, {5, 5}, "begin");
  Frames(1);
  EXPECT_TRUE(seen());
  Touch(0, {5, 5}, "end");
  input->next.push_back([] { eng::Axes::Set(eng::Axes::kHorizontal, 0.8f); });
  Frames(1);
  EXPECT_FALSE(seen()) << "a pad's stick";
  // A stick returning to rest is not a touch, so the pad remains the last input and the panel
  // stays hidden.
  input->next.push_back([] { eng::Axes::Set(eng::Axes::kHorizontal, 0); });
  Frames(1);
  EXPECT_FALSE(seen()) << "until the next touch";

  // A panel shown again takes the look of the last input.
  panel->ChangeType(-1);
  // This touch arrives while the panel is off and must still be remembered: the check after
  // ChangeType(0) runs no frame in between.
  Touch(1, {5, 5}, "begin");
  Frames(1);
  panel->ChangeType(0);
  EXPECT_TRUE(seen());
}

TEST_F(TouchWorld, BeforeAnyInputThePanelIsSeenOnlyOnPhones) {
  auto* group = panel->panel->Get<eng::UiGroupAlpha>();
  for (bool phone : {false, true}) {
    // Any remembered input would decide the look by itself, so it is cleared on each pass to let
    // isPhone decide.
    UI_GameInput::lastInput = UI_GameInput::LastInput::None;
    UI_GameInput::isPhone = phone;
    Frames(1);
    EXPECT_EQ(group->alpha, phone ? 1.0f : 0.0f) << phone;
  }
}

TEST_F(TouchWorld, AnUnknownButtonNameIsLogged) {
  panel->ShowBtn("Nope");
  EXPECT_TRUE(log->HasError("UI_GameInput: no button named \"Nope\""));
}

}  // namespace

namespace {

using CtrlBtnTipsTest = testing_support::GameWorld;

// The label refreshes through the action it registers in GameInput's list, so the test changes
// bindings and devices in turn and watches which of those changes reach the text.
TEST_F(CtrlBtnTipsTest, NamesItsBindingForTheDeviceAndFollowsChangesOnlyWhileEnabled) {
  auto* o = eng::SceneObject::Create("KeyTips");
  auto* label = o->Add<eng::UiLabel>();
  auto* tips = o->Add<UI_CtrlBtnTips>();
  tips->keyType = UI_CtrlBtnTips::KeyType::jump;
  tips->OnCreate();
  EXPECT_EQ(label->text(), "K");
  EXPECT_EQ(GameInput::upkeyAcionList.size(), 1u);
  // A rebinding shows at the next device change; the pad names its button by layout.
  GameInput::jumpKey()[0] = eng::KeyCode::Alpha1;
  GameInput::SetIsJoycon(true);
  EXPECT_EQ(label->text(), "A");
  GameInput::isPS4Ctrl = true;
  // Setting the layout flag directly does not refresh the label, so the update is called by hand.
  tips->UpKey();
  EXPECT_EQ(label->text(), "Cross");
  GameInput::isPS4Ctrl = false;
  GameInput::SetIsJoycon(false);
  EXPECT_EQ(label->text(), "1");
  // One code stands as it is; the settings window always names the keyboard's.
  tips->init({eng::KeyCode::Return}, false);
  EXPECT_EQ(label->text(), "Enter");
  GameInput::SetIsJoycon(true);
  tips->init(GameInput::dashKey(), true);
  EXPECT_EQ(label->text(), "Space");
  GameInput::SetIsJoycon(false);
  // Disabling the object must take its action off the list, or later device changes would still
  // call it.
  o->SetActive(false);
  EXPECT_TRUE(GameInput::upkeyAcionList.empty());
}

// Only known names in braces are replaced. Keys give the binding's names, as in "A / D" for
// {move}; the pad and touch take words from the text table, so the expected strings are built from
// the same entries.
TEST_F(CtrlBtnTipsTest, HintsNameTheBindingsOfTheDeviceInUse) {
  const std::string text = "Move with {move} and press {jump}; {unknown} and {0} stay.";
  EXPECT_EQ(InputHints::Fill(text, InputHints::Device::Keys), "Move with A / D and press K; {unknown} and {0} stay.");
  EXPECT_EQ(InputHints::Fill(text, InputHints::Device::Pad),
            "Move with " + CFG_Text::GetText(40021) + " and press A; {unknown} and {0} stay.");
  EXPECT_EQ(
      InputHints::Fill(text, InputHints::Device::Touch),
      "Move with " + CFG_Text::GetText(40010) + " and press " + CFG_Text::GetText(40011) + "; {unknown} and {0} stay.");
  // A brace that never closes is copied through to the end as plain text, while the names before
  // it are still filled in.
  EXPECT_EQ(InputHints::Fill("{choose} {down} {unclosed", InputHints::Device::Keys), "W / S S {unclosed");
}

}  // namespace
