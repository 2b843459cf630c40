#pragma once
#include <string>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/axes.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/windows/ui_controler.hpp"
#include "game/windows/ui_game_input.hpp"
#include "tests/support/game_ui_world.hpp"

namespace touch_test {

/// A battle scene started through its game manager on a 1920 by 1080 screen (so the panel's
/// canvas units are screen pixels), with the touch panel made and its battle set shown, and
/// touches queued by the test.
class TouchWorld : public testing_support::GameUiWorld {
 protected:
  void SetUp() override {
    GameUiWorld::SetUp();
    renderer = eng::NullRenderer(1920, 1080);
    eng::SceneObject::Create("GameManager")->Add<GameManager>()->managerType = GameManager::ManagerType::Battle;
    Frames(3);
    panel = UI_GameInput::instance();
    // As after a first touch: the panel is seen, and takes touches once laid out so.
    UI_GameInput::lastInput = UI_GameInput::LastInput::Touch;
    Frames(1);
  }
  /// The screen pixel (y down) at the centre of a panel child.
  eng::Vec2 ScreenOf(const std::string& path) const {
    eng::Transform* t = panel->panel->transform.Find(path);
    EXPECT_NE(t, nullptr) << path;
    if (!t) return {};
    return t->sceneObject()->GetInParent<eng::Canvas>()->WorldToScreen(t->position());
  }
  static int State(eng::KeyCode code) { return GameInput::keyState[code]; }
  static int State(const GameInput::KeyArray& keys) { return State(keys.at(0)); }
  static eng::KeyCode Move(int entry) { return GameInput::moveKey().at(static_cast<std::size_t>(entry)); }

  UI_GameInput* panel = nullptr;
};

}  // namespace touch_test
