// The dialogue in the test stage: rows shown in order and closed on the tap after the last,
// the message box holding presses, commands that follow at once, the bubble chosen by the
// speaker's side of the screen, the fast and slow close, and rows it cannot show.
#include "game/levels/ui_story.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_data.hpp"
#include "game/config/cfg_text.hpp"
#include "game/windows/ui_tips_window.hpp"
#include "tests/game/levels/story_fixture.hpp"

namespace {

// Drives the dialogue window the way a player would and checks what it leaves behind. Open shows
// an instance, StartText gives it the first and last row ids, and pairs of PastDelay and Accept
// then move nowId along until the window closes. Closing clears UI_Story::isShow, returns control
// to the player and runs endAction, so the tests read these three together. isShow is static, as
// is that of the message box, so a test that opens several dialogues hides one and lets its
// closing time pass before it relies on the next.
class StoryDialogueTest : public story_test::StoryWorld {
 protected:
  // A null instance is reported with EXPECT, since ASSERT cannot be used in a function that
  // returns a value. The pointer may therefore be null, and callers assert on it before use.
  UI_Story* Open(bool fast) {
    UI_Story* s = UI_Story::instance();
    EXPECT_NE(s, nullptr);
    if (s) s->Show(fast);
    return s;
  }
};

TEST_F(StoryDialogueTest, ShowsItsRowsInOrderAndClosesOnTheTapAfterTheLast) {
  Speaker("Priests", Pos(player) + eng::Vec3{3, 0, 0});
  // The player must be wounded first, or the full heal by row 104 could not be told from no heal.
  player->entityData->battleDatas.hp = 10;
  UI_Story* s = Open(true);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(UI_Story::isShow);
  EXPECT_FALSE(PlayerControl());
  int ends = 0;
  s->StartText(101, 104);
  // Setting the action after StartText works here because row 101 waits for a tap. Rows that close
  // the dialogue inside StartText need it set before.
  s->endAction = [&ends] { ++ends; };
  EXPECT_EQ(s->nowId, 101);
  EXPECT_EQ(Said(*s), Line(101));
  // Within the row's delay a press does nothing.
  Accept();
  EXPECT_EQ(s->nowId, 101);
  EXPECT_FALSE(s->nextBtn->IsActiveSelf());
  std::vector<int> seen{s->nowId};
  // Three presses go from 101 to 104, the last row of the range. The fourth, after the loop,
  // closes the dialogue.
  for (int i = 0; i < 3; ++i) {
    PastDelay();
    EXPECT_TRUE(s->nextBtn->IsActiveSelf());
    Accept();
    seen.push_back(s->nowId);
    EXPECT_TRUE(UI_Story::isShow) << "still up after row " << s->nowId;
    EXPECT_FALSE(PlayerControl());
  }
  EXPECT_EQ(seen, (std::vector<int>{101, 102, 103, 104}));
  EXPECT_EQ(Said(*s), Line(103)) << "the heal row keeps the last line up";
  EXPECT_FLOAT_EQ(player->entityData->battleDatas.hp, player->hpMax()) << "row 104 heals in full";
  PastDelay();
  Accept();
  EXPECT_FALSE(UI_Story::isShow);
  EXPECT_TRUE(s->isEnd);
  EXPECT_TRUE(PlayerControl());
  EXPECT_EQ(ends, 1);
  // Closed, it takes no more taps and runs its end action no more.
  PastDelay();
  Accept();
  // A fast close destroys the window's object soon after, so from here the local counter is read
  // and s is left alone.
  EXPECT_EQ(ends, 1);
}

TEST_F(StoryDialogueTest, UnderAMessageBoxAPressClosesTheBoxAndDoesNotAdvance) {
  UI_Story* s = Open(true);
  ASSERT_NE(s, nullptr);
  s->StartText(209, 210);
  ASSERT_TRUE(UI_TipsWindow::isShow) << "row 209 opens the message box";
  // For this kind of row charName holds a text id written as digits, not a speaker, hence the
  // conversion with stoi.
  EXPECT_EQ(UI_TipsWindow::lastShow->text->text(),
            CFG_Text::GetText(std::stoi(Configs::storyText.Item(209)->charName)));
  PastDelay();
  // The accept key closes the box (a keyboard player has no tap) and does not advance too.
  Accept();
  EXPECT_EQ(s->nowId, 209);
  // The box gets 0.6 s to finish closing. The same key then moves on to 210, which shows that the
  // box was what held the first press.
  Seconds(0.6f);
  ASSERT_FALSE(UI_TipsWindow::isShow);
  EXPECT_EQ(s->nowId, 209);
  Accept();
  EXPECT_EQ(s->nowId, 210);
}

TEST_F(StoryDialogueTest, AnAnimationRowGoesOnWithoutATap) {
  UI_Story* s = Open(false);
  ASSERT_NE(s, nullptr);
  s->StartText(1005, 1006);
  // No frame and no press lies between StartText and this check, so row 1005 has to be run and
  // left within the call itself.
  EXPECT_EQ(s->nowId, 1006);
  EXPECT_EQ(Said(*s), Line(1006));
  EXPECT_EQ(player->state(), eng::Name("Attack"));
  Seconds(0.5f);
  EXPECT_EQ(player->state(), eng::Name("STORY_AttackReday"));
}

TEST_F(StoryDialogueTest, TheSpeakersSideOfTheScreenPicksTheBubble) {
  Seconds(1);  // the camera settles on the player
  CameraController* cam = CameraController::instance();
  ASSERT_NE(cam, nullptr);
  eng::Vec3 centre = cam->sceneObject()->transform.position();
  // The camera stands off the plane of the characters, so its z is dropped to put the speaker on
  // that plane under the camera's centre.
  centre.z = 0;
  eng::SceneObject* keeper = Speaker("ShopMaster", centre);
  eng::Vec2 at;
  ASSERT_TRUE(UIHelper::SceneToScreen(centre, at));
  // The next checks test the exact boundary, so the speaker must project to half the width and not
  // merely near it.
  ASSERT_FLOAT_EQ(at.x, static_cast<float>(eng::Screen::width()) / 2) << "the camera looks at its own x";
  UI_Story* s = Open(true);
  ASSERT_NE(s, nullptr);
  s->StartText(0, 0);
  EXPECT_TRUE(Shows(s->textUIA)) << "a speaker at the centre speaks in the first bubble";
  EXPECT_FALSE(Shows(s->textUIB));
  s->Hide();
  // Half a unit to the right is enough to change the side. The dialogue is opened anew because the
  // bubble is checked right after StartText.
  keeper->transform.SetPosition(centre + eng::Vec3{0.5f, 0, 0});
  s = Open(true);
  ASSERT_NE(s, nullptr);
  s->StartText(0, 0);
  EXPECT_FALSE(Shows(s->textUIA));
  EXPECT_TRUE(Shows(s->textUIB));
  EXPECT_EQ(Said(*s), Line(0));
  Frames(1);
  // The bubble follows the keeper, over him.
  eng::Vec2 keeperAt;
  ASSERT_TRUE(UIHelper::SceneToScreen(keeper->transform.position() + eng::Vec3{0, 3, 0}, keeperAt));
  eng::Vec2 bubbleAt;
  eng::Vec3 corners[4];
  BubbleOf(s->textUIB)->Get<eng::UiRect>()->GetWorldCorners(corners);
  // Corners 0 and 2 lie opposite each other, so their mean is the middle of the bubble whatever
  // its size. The 2 pixel tolerance applies to x alone; the height is not compared.
  bubbleAt = BubbleOf(s->textUIB)->Get<eng::UiRect>()->canvas()->WorldToScreen((corners[0] + corners[2]) * 0.5f);
  EXPECT_NEAR(bubbleAt.x, keeperAt.x, 2);
}

TEST_F(StoryDialogueTest, AFastDialogueIsGoneInATenthOfASecondASlowOneInSixTenths) {
  struct Case {
    bool fast;
    float stillThere, gone;
  };
  Speaker("ShopMaster", Pos(player) + eng::Vec3{2, 0, 0});
  // Each pair of times lies on both sides of the expected close: 0.05 and 0.15 s around 0.1 s, 0.5
  // and 0.7 s around 0.6 s.
  for (const Case c : {Case{true, 0.05f, 0.15f}, Case{false, 0.5f, 0.7f}}) {
    SCOPED_TRACE(c.fast ? "fast" : "slow");
    UI_Story* s = Open(c.fast);
    ASSERT_NE(s, nullptr);
    s->StartText(0, 0);
    // A Ref can still be asked whether its object lives after the destruction, which a plain
    // pointer could not.
    eng::Ref<eng::SceneObject> obj = s->sceneObject();
    s->Hide();
    EXPECT_FALSE(UI_Story::isShow);
    EXPECT_TRUE(PlayerControl());
    // A dialogue opened while this one closes is a new one, kept to its end.
    UI_Story* next = UI_Story::instance();
    EXPECT_NE(next, s);
    Seconds(c.stillThere);
    EXPECT_TRUE(obj.IsAlive());
    // The first wait has already passed, so this adds the difference: 0.15 - 0.05 = 0.1 s for the
    // fast case.
    Seconds(c.gone - c.stillThere);
    EXPECT_FALSE(obj.IsAlive());
    ASSERT_TRUE(next && next->sceneObject());
    next->Show(true);
    next->StartText(0, 0);
    EXPECT_TRUE(UI_Story::isShow);
    next->Hide();
    Seconds(0.2f);
  }
}

TEST_F(StoryDialogueTest, RowsItCannotShowAreLoggedOnceAndPassedOver) {
  AddRows(R"("9001": {"id": 9001, "textId": 840000, "textStr": "TALK", "isShake": false, "charName": "NOBODY"},
             "9002": {"id": 9002, "textId": 840000, "textStr": "TALK", "isShake": false, "charName": "BOSS_1"},
             "9003": {"id": 9003, "textId": 0, "textStr": "SHOW_TIPS_WINDOW", "isShake": false, "charName": "x1"},
             "9004": {"id": 9004, "textId": 840000, "textStr": "TALK", "isShake": false, "charName": "SHOP"},
             "9005": {"id": 9005, "textId": 840000, "textStr": "TALK", "isShake": false, "charName": "NOBODY"})");
  struct Case {
    const char* what;
    int start, end;
    const char* logged;
  };
  const Case cases[] = {
      {"a missing row", 9100, 9100, "no StoryText row 9100"},
      {"an unknown speaker", 9001, 9001, "unknown speaker \"NOBODY\""},
      {"a speaker not in the scene", 9002, 9002, "\"BOSS_1\" is not in the scene"},
      {"a message id that is no number", 9003, 9003, "message id \"x1\" is no number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int twice = 0; twice < 2; ++twice) {
      UI_Story* s = Open(true);
      ASSERT_NE(s, nullptr);
      int ends = 0;
      // StartText closes the dialogue before it returns in these cases, so the action must be in
      // place beforehand.
      s->endAction = [&ends] { ++ends; };
      s->StartText(c.start, c.end);
      EXPECT_FALSE(UI_Story::isShow) << "nothing left to show: the dialogue closed";
      EXPECT_TRUE(PlayerControl());
      EXPECT_EQ(ends, 1);
      EXPECT_FALSE(UI_TipsWindow::isShow);
      Seconds(0.2f);
    }
    // Two runs per case must give one message, so the count would be 2 if the dialogue logged at
    // every showing.
    EXPECT_EQ(log->Count(c.logged), 1) << "logged once";
  }
  // A row passed over inside a dialogue leaves the rows around it.
  Speaker("ShopMaster", Pos(player) + eng::Vec3{2, 0, 0});
  UI_Story* s = Open(true);
  ASSERT_NE(s, nullptr);
  s->StartText(9004, 9005);
  EXPECT_EQ(Said(*s), Line(9004));
  PastDelay();
  // One press leaves 9004. Row 9005 has an unknown speaker and is the end of the range, so passing
  // over it closes the dialogue without a second press.
  Accept();
  EXPECT_FALSE(UI_Story::isShow);
}

}  // namespace
