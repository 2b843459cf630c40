// The tutorial's exit prompt with the exit by the screen's right edge, in the shipped "Level_0":
// the whole label stays on the screen, with the view held there and when the tutorial is walked
// to its exit by the input script the game replays too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/scenes.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null/null_audio_backend.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/scripted/scripted_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/windows/ui_tip_btns.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/game_world.hpp"

namespace {

using TutorialExitPromptTest = testing_support::GameWorld;

TEST_F(TutorialExitPromptTest, ThePromptByTheRightEdgeIsWhollyOnTheScreen) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(w));
    renderer = eng::NullRenderer(w, h);
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_0"));
    for (int i = 0; i < 60 && BattleManager::entityList.empty(); ++i) Frames(1);
    eng::SceneObject* player = BattleManager::PlayerObject();
    eng::SceneObject* exit = eng::Scene::FindByName("NextStage");
    ASSERT_TRUE(player && exit);
    // In the exit's reach, with the view held so that the exit stands 20 pixels from the right
    // edge, as a camera catching up leaves it.
    player->transform.SetPosition(exit->transform.position() + eng::Vec3{-1, 0.2f, 0});
    Frames(30);
    eng::Camera* camera = eng::Camera::Main();
    ASSERT_NE(camera, nullptr);
    if (auto* follow = camera->sceneObject()->Get<CameraController>()) follow->SetEnabled(false);
    const float ppu = camera->PixelsPerUnit(eng::Screen::width(), eng::Screen::height());
    eng::Vec3 view = camera->transform().position();
    view.x = exit->transform.position().x - (static_cast<float>(eng::Screen::width()) / 2 - 20) / ppu;
    camera->transform().SetPosition(view);
    Frames(30);
    UI_TipBtns* tips = UI_TipBtns::instance();
    ASSERT_TRUE(tips && tips->isShow()) << "the exit's prompt";
    eng::Vec2 exitAt;
    ASSERT_TRUE(UIHelper::SceneToScreen(exit->transform.position(), exitAt));
    auto* label = tips->root->transform.Find("Text")->sceneObject()->Get<eng::UiLabel>();
    ASSERT_NE(label, nullptr);
    const float textHalf =
        label->preferredWidth() * label->sceneObject()->GetInParent<eng::Canvas>()->ScaleFactor() / 2;
    // Where the label would stand over the exit, it would leave the screen.
    EXPECT_GT(exitAt.x + textHalf, static_cast<float>(eng::Screen::width())) << "the exit is by the right edge";
    eng::Vec3 c[4];
    label->sceneObject()->Get<eng::UiRect>()->GetWorldCorners(c);
    const eng::Canvas* canvas = label->sceneObject()->GetInParent<eng::Canvas>();
    const float centre = (canvas->WorldToScreen(c[0]).x + canvas->WorldToScreen(c[2]).x) / 2;
    EXPECT_GE(centre - textHalf, -0.5f);
    EXPECT_LE(centre + textHalf, static_cast<float>(eng::Screen::width()) + 0.5f) << label->text();
  }
}

// The label's left and right ends on the screen, in pixels.
std::pair<float, float> LabelSpan(eng::UiLabel& label) {
  const eng::Canvas* canvas = label.sceneObject()->GetInParent<eng::Canvas>();
  eng::Vec3 c[4];
  label.sceneObject()->Get<eng::UiRect>()->GetWorldCorners(c);
  const float centre = (canvas->WorldToScreen(c[0]).x + canvas->WorldToScreen(c[2]).x) / 2;
  const float half = label.preferredWidth() * canvas->ScaleFactor() / 2;
  return {centre - half, centre + half};
}

class TutorialExitWalkTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    eng::InputSystem::ResetForTests();
    eng::Audio::SetBackend(std::make_unique<eng::NullAudioBackend>());
    combat_test::LoadTemplateMap();
  }
  void TearDown() override {
    GameWorld::TearDown();
    eng::InputSystem::ResetForTests();
  }
};

// From the first start through every lesson to the exit, as the tutorial run plays it: while the
// prompt shows at the exit, which the stage's end keeps in the right part of the view, the
// whole label is on the screen.
TEST_F(TutorialExitWalkTest, WalkedToTheExitThePromptIsWhollyOnTheScreen) {
  renderer = eng::NullRenderer(1280, 720);
  auto input = std::make_unique<eng::ScriptedInput>();
  ASSERT_TRUE(input->LoadFile("tests/fixtures/input/tutorial_run.txt"));
  eng::InputSystem::SetBackend(std::move(input));
  ASSERT_TRUE(eng::Scenes::LoadNow("SelectLanguage"));
  int shown = 0;
  float nearest = 1e9f;  // the exit's least distance from the right edge while the prompt shows
  for (int f = 0; f < 3900 && eng::Scenes::ActiveName() != "Level_1"; ++f) {
    Frames(1);
    if (eng::Scenes::ActiveName() != "Level_0") continue;
    UI_TipBtns* tips = UI_TipBtns::instance();
    eng::SceneObject* exit = eng::Scene::FindByName("NextStage");
    eng::Vec2 exitAt;
    if (!tips || !tips->isShow() || !exit || !UIHelper::SceneToScreen(exit->transform.position(), exitAt)) continue;
    eng::Transform* text = tips->root->transform.Find("Text");
    auto* label = text ? text->sceneObject()->Get<eng::UiLabel>() : nullptr;
    ASSERT_NE(label, nullptr);
    // Every prompt on the way must fit; the exit's is the one shown by the exit.
    const auto [left, right] = LabelSpan(*label);
    ASSERT_GE(left, -0.5f) << "@" << f << " " << label->text();
    ASSERT_LE(right, static_cast<float>(eng::Screen::width()) + 0.5f) << "@" << f << " " << label->text();
    eng::SceneObject* player = BattleManager::PlayerObject();
    if (!player || std::abs(player->transform.position().x - exit->transform.position().x) > 3) continue;
    ++shown;
    nearest = std::min(nearest, static_cast<float>(eng::Screen::width()) - exitAt.x);
  }
  EXPECT_EQ(eng::Scenes::ActiveName(), "Level_1") << "the walk did not leave by the exit";
  EXPECT_GT(shown, 0) << "the exit's prompt never showed";
  EXPECT_LT(nearest, static_cast<float>(eng::Screen::width()) / 4) << "the exit never stood by the right edge";
}

}  // namespace
