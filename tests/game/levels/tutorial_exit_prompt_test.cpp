// The tutorial's exit prompt with the exit by the screen's right edge, in the shipped "Level_0":
// the whole label stays on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/assets/scenes.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/windows/ui_tip_btns.hpp"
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

}  // namespace
