/*
 * Tests the short message that floats over a target, or over the player when none is given. It
 * covers the random place, what repeating a message does, the fade and end, the shake, and the
 * case with nobody to float over. The fixture makes a player at (1, -2), and positions are read
 * relative to it after Show and a run of frames.
 */
#include "game/windows/ui_tips_text.hpp"

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/player_controller.hpp"
#include "game/ui/ui_helper.hpp"
#include "tests/game/windows/hud_fixture.hpp"

namespace {

using eng::SceneObject;

class TipsTextTest : public hud_test::HudWorld {
 protected:
  void SetUp() override {
    HudWorld::SetUp();
    // The message's place is random, so a fixed seed makes each run repeat the same places.
    eng::Random::Seed(3);
    player = SceneObject::Create("PlayerChar");
    player->transform.SetLocalPosition({1, -2, 0});
    player->Add<PlayerController>();
    tips = UI_TipsText::instance();
    ASSERT_NE(tips, nullptr);
  }
  eng::UiLabel* Label() const { return tips->textUI.Get(); }
  bool Shown() const { return Label()->sceneObject()->IsActiveSelf(); }
  eng::Vec3 Offset() const { return WorldUnder(*Label()->sceneObject()) - player->transform.position(); }

  SceneObject* player = nullptr;
  UI_TipsText* tips = nullptr;
};

TEST_F(TipsTextTest, WithoutATargetItFloatsOverThePlayer) {
  EXPECT_FALSE(Shown());
  for (int i = 0; i < 20; ++i) {
    // The texts alternate so that each Show counts as a new message and picks a new place; the
    // same text twice would keep the old one. The last pass, i = 19, leaves the odd text showing.
    tips->Show(i % 2 ? "金币不足" : "附近有敌人！");
    const eng::Vec3 d = Offset();
    EXPECT_GE(d.x, -0.5f - 1e-3f);
    EXPECT_LE(d.x, 0.5f + 1e-3f);
    EXPECT_GE(d.y, 3.25f - 1e-3f);
    EXPECT_LE(d.y, 3.75f + 1e-3f);
  }
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Label()->text(), "金币不足");
}

TEST_F(TipsTextTest, TheSameMessageKeepsItsTimeAndPlaceADifferentOneStartsAgain) {
  tips->Show("金币不足");
  // Sixty frames are one second, as the showTime check confirms.
  Frames(60);
  const eng::Vec3 at = Offset();
  tips->Show("金币不足");
  EXPECT_NEAR(tips->showTime, 1, 0.02f);
  EXPECT_EQ(Offset(), at);
  tips->Show("附近有敌人！");
  EXPECT_EQ(tips->showTime, 0);
  EXPECT_NE(Offset(), at);
  Frames(150);
  EXPECT_TRUE(Shown()) << "2.5 s of the new message";
}

TEST_F(TipsTextTest, FadesAfterTwoAndAHalfSecondsAndEndsAfterThree) {
  tips->Show("宝箱被封印了", false, player);
  // 150 frames are 2.5 s, the last moment at full alpha. Fifteen more reach 2.75 s, halfway
  // through the half-second fade, hence 0.5.
  Frames(150);
  EXPECT_FLOAT_EQ(Label()->color().a, 1);
  Frames(15);  // 2.75 s
  EXPECT_NEAR(Label()->color().a, 0.5f, 0.05f);
  Frames(16);  // just past 3 s
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(tips->isShow);
  EXPECT_TRUE(UIHelper::FollowSceneTarget::dataList().empty());
  tips->Show("宝箱被封印了");
  EXPECT_TRUE(Shown()) << "after it ended, the same message shows again";
  EXPECT_FLOAT_EQ(Label()->color().a, 1);
}

TEST_F(TipsTextTest, AShakenMessageShakesItsNode) {
  tips->Show("金币不足", true);
  ASSERT_EQ(UIHelper::Shake::dataList().size(), 1u);
  EXPECT_EQ(UIHelper::Shake::dataList()[0].targetObj.Get(), tips->sceneObject());
  EXPECT_FLOAT_EQ(UIHelper::Shake::dataList()[0].time, 0.3f);
}

TEST_F(TipsTextTest, NothingShowsWithoutATargetOrAPlayer) {
  eng::DestroyNow(player);
  tips->Show("金币不足");
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(tips->isShow);
}

}  // namespace
