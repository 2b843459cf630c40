#include "game/windows/ui_button_test.hpp"

#include "engine/core/scene_object.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/framework/system_save.hpp"

void UI_ButtonTest::OnFrame() {
  if (!GameInput::IsReady()) return;
  // Both bindings in one frame: the mujutsu one counts, so the swap ends off. One write and one
  // scene change either way.
  if (GameInput::GetKey(GameInput::mujutsuKey()))
    Choose(false);
  else if (GameInput::GetKey(GameInput::ninjutshKey()))
    Choose(true);
}

void UI_ButtonTest::Choose(bool swap) {
  SystemSetingSaveData::body().inputSeting.isChangeRTLT = swap;
  SystemSave::SaveSystem();
  SceneLoader::SceneChange("Login", true, 0, nullptr);
  sceneObject()->SetActive(false);
}
