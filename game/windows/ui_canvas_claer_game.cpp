/*
 * Shows the clear text whenever the object is enabled, then waits out delayTime and takes the next
 * press as the order to change scene. OnEnabled resets both the wait and isGo, so a reused canvas
 * starts afresh.
 */
#include "game/windows/ui_canvas_claer_game.hpp"

#include <span>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/touches.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/treasures/treasures_data.hpp"

namespace {

bool AnyPress() {
  if (eng::Keys::AnyDown() || eng::Pointer::IsPressed()) return true;
  for (const eng::Touch& t : eng::Touches::All())
    if (t.phase == eng::TouchPhase::Began) return true;
  return false;
}

}  // namespace

void UI_CanvasClaerGame::OnEnabled() {
  // Clamped because it indexes LV_NAME: 7 becomes 5 and -1 becomes 0.
  const int level = std::clamp(UserSaveData::body->gameBalance(), 0, 5);
  UIProcessing::SetText(sceneObject(), "Text",
                        CFG_Text::GetText(104021) + " " + TreasuresData::LV_NAME[static_cast<std::size_t>(level)]);
  AudioManager::PlayEffect("轮回提示音", false, 1);
  delayTime = 1;
  isGo = false;
  eng::Log("UI_CanvasClaerGame: the clear screen shows");
}

void UI_CanvasClaerGame::OnFrame() {
  if (isGo) return;
  delayTime -= eng::Clock::frameDelta;
  // Input during the wait is not remembered; a press has to be seen in a frame after it has run
  // out.
  if (delayTime > 0 || !AnyPress()) return;
  // Set before the change is requested, so later frames don't ask again, even after a refusal,
  // until OnEnabled clears it.
  isGo = true;
  eng::Log(std::string("UI_CanvasClaerGame: the next cycle starts in ") + kNextScene);
  // A build without the hub scene logs the refusal (SceneLoader) and the screen stays.
  if (!SceneLoader::SceneChange(kNextScene, false, 1, nullptr))
    eng::LogError(std::string("UI_CanvasClaerGame: cannot change to \"") + kNextScene + "\"");
}
