// The tutorial stage's guide triggers, walked into in the shipped "Level_0".
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/scenes.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/config/cfg_text.hpp"
#include "game/levels/sca_guide_up_stage.hpp"
#include "game/windows/input_hints.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_guide.hpp"
#include "tests/support/game_world.hpp"

namespace {

class GuideTriggerTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_0"));
    for (int i = 0; i < 60 && (BattleManager::entityList.empty() || !UI_Guide::instance()); ++i) Frames(1);
    ASSERT_NE(UI_Guide::instance(), nullptr);
    player = BattleManager::PlayerObject();
    ASSERT_NE(player, nullptr);
    Frames(120);  // past the guide's opening text
  }

  // Stands the player in the trigger of `stage` (or far from every trigger for 0) and lets the
  // physics report it.
  void StandAt(int stage) {
    eng::Vec3 at{2.5f, 2.1f, 0};
    if (stage) {
      eng::Transform* trigger = Trigger(stage);
      ASSERT_NE(trigger, nullptr);
      at = trigger->position() + eng::Vec3{0, 0.1f, 0};
    }
    player->transform.SetPosition(at);
    Frames(3);
  }

  static eng::Transform* Trigger(int stage) {
    eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
    return terrain ? terrain->transform.Find("Tutorial/GuideTriggers/Guide_" + std::to_string(stage)) : nullptr;
  }

  static std::string Line() { return UI_Guide::instance()->textUI.Get()->text(); }

  // The one hint picture shown, by its index under "Root"; -1 for none, -2 for several.
  static int Picture() {
    eng::Transform* root = UI_Guide::instance()->sceneObject()->transform.Find("Root");
    int shown = -1;
    const auto& pictures = root->sceneObject()->children();
    for (std::size_t i = 0; i < pictures.size(); ++i)
      if (pictures[i]->IsActiveSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  }

  eng::SceneObject* player = nullptr;
};

TEST_F(GuideTriggerTest, EachTriggerShowsItsPictureAndRaisesTheStageOnce) {
  EXPECT_EQ(UI_Guide::stageIndex, 0);
  EXPECT_EQ(Picture(), 0);

  // A lesson below stage 8 only changes the picture and the stage; the opening chain runs on.
  StandAt(4);
  EXPECT_EQ(UI_Guide::stageIndex, 4);
  EXPECT_EQ(Picture(), 4);

  StandAt(8);
  EXPECT_EQ(UI_Guide::stageIndex, 8);
  EXPECT_EQ(Picture(), 8);
  EXPECT_EQ(Line(), InputHints::Fill(CFG_Text::GetText(200004)));

  // Back into a lower trigger: its picture, nothing else.
  StandAt(0);
  StandAt(4);
  EXPECT_EQ(UI_Guide::stageIndex, 8);
  EXPECT_EQ(Picture(), 4);
  EXPECT_EQ(Line(), InputHints::Fill(CFG_Text::GetText(200004)));

  // A trigger fires its stage once per scene: after the line moved on, walking through again
  // does not start its text over.
  StandAt(9);
  EXPECT_EQ(Line(), InputHints::Fill(CFG_Text::GetText(200119)));
  StandAt(0);
  UI_Guide::stageIndex = 0;
  StandAt(9);
  EXPECT_EQ(UI_Guide::stageIndex, 0);
  EXPECT_EQ(Picture(), 9);
  EXPECT_EQ(Line(), InputHints::Fill(CFG_Text::GetText(200119)));
  EXPECT_FALSE(log->HasError(""));
}

// On a touch screen the key pictures stay hidden (the hint names the button); back on keys the
// next trigger shows its picture again.
TEST_F(GuideTriggerTest, TouchShowsNoKeyPicture) {
  UI_GameInput::lastInput = UI_GameInput::LastInput::Touch;
  StandAt(4);
  EXPECT_EQ(UI_Guide::stageIndex, 4);
  EXPECT_EQ(Picture(), -1);
  UI_GameInput::lastInput = UI_GameInput::LastInput::KeysOrPad;
  StandAt(8);
  EXPECT_EQ(Picture(), 8);
  UI_GameInput::ResetDeviceForTests();
}

// A trigger walked into for the first time starts its stage only when that stage is above the
// guide's: otherwise it shows its picture and nothing else, and is spent all the same.
TEST_F(GuideTriggerTest, ATriggerNotAboveTheGuidesStageOnlyShowsItsPicture) {
  struct Case {
    const char* what;
    int guideStage, trigger;
    bool plays;
  };
  const Case cases[] = {
      {"below", 8, 4, false},
      {"equal", 8, 8, false},
      {"above", 4, 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandAt(0);
    auto* trigger = Trigger(c.trigger)->sceneObject()->Get<SCA_GuideUpStage>();
    ASSERT_NE(trigger, nullptr);
    trigger->isSet = false;
    UI_Guide::stageIndex = c.guideStage;
    UI_Guide::instance()->textUI.Get()->SetText("(before)");
    StandAt(c.trigger);
    EXPECT_TRUE(trigger->isSet);
    EXPECT_EQ(Picture(), c.trigger);
    EXPECT_EQ(UI_Guide::stageIndex, c.plays ? c.trigger : c.guideStage);
    if (c.plays)
      EXPECT_EQ(Line(), InputHints::Fill(CFG_Text::GetText(200004)));
    else
      EXPECT_EQ(Line(), "(before)");
  }
}

TEST_F(GuideTriggerTest, AMonsterInATriggerChangesNothing) {
  CharacterEntity* slime = BattleManager::entityList.back().Get();
  ASSERT_FALSE(slime->isPlayer());
  eng::Transform* trigger = Trigger(10);
  ASSERT_NE(trigger, nullptr);
  slime->transform().SetPosition(trigger->position() + eng::Vec3{0, 0.1f, 0});
  Frames(3);
  EXPECT_EQ(UI_Guide::stageIndex, 0);
  EXPECT_EQ(Picture(), 0);
}

}  // namespace
