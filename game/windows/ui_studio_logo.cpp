/*
 * Plays the logo sequence as a chain of stages in Step: each stage returns early until its own
 * counter has run out, so fastDelay, the fill amount, delayTime and the alpha together hold the
 * progress. A key or pointer press makes OnFrame call Skip instead.
 */
#include "game/windows/ui_studio_logo.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pointer.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"

namespace {

constexpr float kLongFrame = 0.04f;
constexpr const char* kSound = "Logo水";

}  // namespace

void UI_StudioLogo::OnFrame() {
  if (eng::Keys::AnyDown() || eng::Pointer::IsPressed()) {
    Skip();
    return;
  }
  Step(eng::Clock::frameDelta);
}

void UI_StudioLogo::Skip() {
  skippedFrame_ = eng::Clock::frameCount;
  AudioManager::StopEffect(kSound);
  if (eng::SceneObject* gif = uiLoginGIF.Get()) gif->SetActive(true);
  sceneObject()->SetActive(false);
}

bool UI_StudioLogo::ShowingOrSkipped() {
  // Skip has hidden the screen by now, so the frame number keeps the press claimed until the frame
  // ends.
  if (skippedFrame_ == eng::Clock::frameCount) return true;
  return eng::Scene::FindFirst<UI_StudioLogo>() != nullptr;
}

void UI_StudioLogo::Step(float dt) {
  if (dt > kLongFrame) return;
  if (fastDelay > 0) {
    fastDelay -= dt;
    // With the default wait of 0.5 s the sound starts about 0.25 s in; isPlayEFT keeps it to one
    // start.
    if (fastDelay <= 0.25f && !isPlayEFT) {
      isPlayEFT = true;
      AudioManager::PlayEffect(kSound, false, 1);
      GameManager::DelayAction(
          1.75f, [] { AudioManager::StopEffect(kSound); }, 1);
    }
    return;
  }
  eng::UiImage* image = logo.Get();
  if (image && image->fillAmount() < 1) {
    // Fills at 10 per second, from empty to full in 0.1 s.
    image->SetFillAmount(image->fillAmount() + dt * 10);
    return;
  }
  delayTime -= dt;
  if (delayTime >= 0) return;
  if (eng::SceneObject* gif = uiLoginGIF.Get(); gif && !gif->IsActiveSelf()) gif->SetActive(true);
  eng::UiGroupAlpha* group = canvasGroup.Get();
  // Fades at 2 per second, from 1 to 0 in 0.5 s; without a group the screen hides at once.
  if (group) group->alpha -= 2 * dt;
  if (!group || group->alpha <= 0) sceneObject()->SetActive(false);
}
