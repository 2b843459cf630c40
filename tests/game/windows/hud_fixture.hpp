#pragma once
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "game/framework/game_manager.hpp"
#include "tests/support/game_world.hpp"

namespace hud_test {

/// A story scene started through its game manager (the template-name map loaded, the touch
/// panel made), with a main camera over the origin, so HUD parts can be made from their
/// templates and follow world objects.
class HudWorld : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    auto* cam = eng::SceneObject::Create("Main Camera");
    cam->transform.SetLocalPosition({0, 0, -10});
    camera = cam->Add<eng::Camera>();
    camera->orthographicSize = 5;
    eng::SceneObject::Create("GameManager")->Add<GameManager>()->managerType = GameManager::ManagerType::Story;
    Frames(3);
  }

  /// The world point under the centre of a UI element, as its canvas draws it.
  eng::Vec3 WorldUnder(const eng::SceneObject& ui) const {
    const eng::Canvas* canvas = ui.GetInParent<eng::Canvas>();
    const eng::Vec2 screen = canvas->WorldToScreen(ui.transform.position());
    return camera->ScreenToWorld(screen, eng::Screen::width(), eng::Screen::height());
  }

  eng::Camera* camera = nullptr;
};

}  // namespace hud_test
