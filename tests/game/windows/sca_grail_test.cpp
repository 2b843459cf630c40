// The grails: the prompt as the player comes into reach, the window on interact, the prompt
// again once the window has closed, and the touch button.
#include "game/levels/sca_grail.hpp"

#include <gtest/gtest.h>

#include "engine/assets/templates.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_select_fusion_item.hpp"
#include "game/windows/ui_tip_btns.hpp"
#include "tests/game/windows/fusion_fixture.hpp"

namespace fusion_test {
namespace {

class GrailTest : public FusionWorld {};

TEST_F(GrailTest, ThePromptComesWithThePlayerAndBackAfterTheWindow) {
  FusionSaveData::Add(Lined(1001, 2, {{0, 0}}));
  eng::SceneObject* far = eng::Templates::Spawn("Prefabs/Levels/Grail_Bag");
  ASSERT_NE(far, nullptr);
  // Both grails come from the same template, so distance alone must decide which one shows its
  // prompt.
  far->transform.SetPosition({20, kFloorY, 0});
  eng::SceneObject* near = eng::Templates::Spawn("Prefabs/Levels/Grail_Bag");
  near->transform.SetPosition({0.3f, kFloorY, 0});
  Frames(10);
  auto* grail = near->Get<SCA_Grail>();
  EXPECT_TRUE(grail->isShow);
  EXPECT_FALSE(far->Get<SCA_Grail>()->isShow);
  EXPECT_TRUE(UI_TipBtns::instance()->isShow());
  UI_GameInput* touch = UI_GameInput::instance();
  ASSERT_NE(touch, nullptr);
  EXPECT_TRUE(touch->GetBtn("Interactive")->IsActiveSelf()) << "a phone can use it";

  PressCode(GameInput::interactKey()[0]);
  // Gives null both when the table has no such entry and when the entry holds another type or
  // nothing, so the one assertion below covers these cases.
  auto* w = dynamic_cast<UI_SelectFusionItem*>(UIManager::windows.Find("UI_SelectFusionItem")
                                                   ? UIManager::windows.Find("UI_SelectFusionItem")->window.Get()
                                                   : nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(UIManager::windowCount, 1);
  Frames(30);
  // The window is closed directly, not through a key, and w must not be used from here on.
  w->Destroy();
  Frames(30);
  EXPECT_EQ(UIManager::windowCount, 0);
  // Nothing has moved the player or the grail since the first prompt, so the key has to be
  // registered again because the window closed, not because the player stepped back into reach.
  EXPECT_TRUE(GameInput::keyEventList.contains(GameInput::interactKey()[0])) << "re-armed";
  PressCode(GameInput::interactKey()[0]);
  // The count was 0 before this press, so 1 means a newly opened window.
  EXPECT_EQ(UIManager::windowCount, 1) << "and usable again";
}

}  // namespace
}  // namespace fusion_test
