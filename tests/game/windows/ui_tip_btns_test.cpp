/*
 * Tests the prompt that floats over a scene object: its text and price, its place, and the ways it
 * ends. Each test starts with a chest at (2, -1) and the scene's one UI_TipBtns, calls Show, then
 * reads the prompt's labels and position, often after a frame. The callback passed to Show copies
 * `keep` into the binding, so a test lets go of the prompt by setting `keep` to false.
 */
#include "game/windows/ui_tip_btns.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ui/ui_helper.hpp"
#include "tests/game/windows/hud_fixture.hpp"

namespace {

using eng::SceneObject;

class TipBtnsTest : public hud_test::HudWorld {
 protected:
  void SetUp() override {
    HudWorld::SetUp();
    chest = SceneObject::Create("Chest");
    chest->transform.SetLocalPosition({2, -1, 0});
    tips = UI_TipBtns::instance();
    ASSERT_NE(tips, nullptr);
  }
  eng::SceneObject* Root() const { return tips->root.Get(); }
  std::string Label(const char* path) const {
    return Root()->transform.Find(path)->sceneObject()->Get<eng::UiLabel>()->text();
  }
  bool PriceShown() const { return Root()->transform.Find("Price")->sceneObject()->IsActiveSelf(); }
  // Shows the prompt over the chest, kept while `keep` holds.
  void Show(const std::string& price = "") {
    tips->Show(
        "打开宝箱", chest, {0, -0.5f, 0}, {eng::KeyCode::F}, [this](UIHelper::ShowData& d) { d.isShow = keep; }, price);
  }

  SceneObject* chest = nullptr;
  UI_TipBtns* tips = nullptr;
  bool keep = true;
};

TEST_F(TipBtnsTest, MadeFromItsTemplateHiddenWhenTheSceneHasNone) {
  EXPECT_NE(eng::Scene::FindByName("UI_TipBtns(Clone)"), nullptr);
  EXPECT_FALSE(tips->isShow());
  EXPECT_EQ(UI_TipBtns::instance(), tips) << "one per scene";
}

TEST_F(TipBtnsTest, ShowsTheTextOverTheTargetWithThePriceOnlyWhenGiven) {
  Show();
  EXPECT_TRUE(tips->isShow());
  EXPECT_EQ(Label("Text"), "打开宝箱");
  EXPECT_FALSE(PriceShown());
  // The chest's place plus the offset given to Show: y is -1 - 0.5 = -1.5.
  const eng::Vec3 at = WorldUnder(*Root());
  EXPECT_NEAR(at.x, 2, 0.01f);
  EXPECT_NEAR(at.y, -1.5f, 0.01f);

  Show("50");
  EXPECT_TRUE(PriceShown());
  EXPECT_EQ(Label("Price"), "(50");
  // The price of the Show before must not linger when the next one gives none.
  Show();
  EXPECT_FALSE(PriceShown());
}

TEST_F(TipBtnsTest, FollowsItsTargetAndHidesWhenTheCallerLetsGoOrTheTargetGoes) {
  Show();
  chest->transform.SetLocalPosition({-3, 2, 0});
  Frames(1);
  EXPECT_NEAR(WorldUnder(*Root()).x, -3, 0.01f);
  keep = false;
  Frames(1);
  EXPECT_FALSE(tips->isShow());

  keep = true;
  Show();
  // `keep` is still true here, so only the loss of the target can hide the prompt.
  eng::DestroyNow(chest);
  Frames(1);
  EXPECT_FALSE(tips->isShow());
  EXPECT_TRUE(UIHelper::FollowSceneTarget::dataList().empty());
}

TEST_F(TipBtnsTest, ANewShowReplacesItsEarlierBinding) {
  int first = 0;
  tips->Show(
      "A", chest, {}, {}, [&](UIHelper::ShowData&) { ++first; }, "");
  Show();
  Show();
  ASSERT_EQ(UIHelper::FollowSceneTarget::dataList().size(), 1u);
  Frames(1);
  // The count is 1 and not 0 because Show asks the callback once itself, before any frame runs.
  EXPECT_EQ(first, 1) << "the replaced caller's callback is asked no more";
  EXPECT_TRUE(tips->isShow());
}

// A text longer than the plate widens it, so the text stays on it; a short one gets the
// template's plate back.
TEST_F(TipBtnsTest, ALongTextWidensThePlate) {
  auto* plate = Root()->Get<eng::UiRect>();
  auto* text = Root()->transform.Find("Text")->sceneObject();
  Show();
  // Taken with the short text showing, as the width the plate must return to after the long one.
  const float width = plate->width();
  tips->Show(
      "The chest is sealed; clear the enemies nearby", chest, {}, {}, [](UIHelper::ShowData&) {}, "");
  EXPECT_GT(plate->width(), width);
  EXPECT_GE(text->Get<eng::UiRect>()->width(), text->Get<eng::UiLabel>()->preferredWidth());
  Show();
  EXPECT_EQ(plate->width(), width);
}

TEST_F(TipBtnsTest, ABindingThatEndsAtOnceLeavesThePromptHidden) {
  keep = false;
  // No frame runs before the check, so Show itself must act on the callback's refusal.
  Show();
  EXPECT_FALSE(tips->isShow());
}

}  // namespace
