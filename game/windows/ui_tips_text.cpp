/*
 * Floats one message at a time, with its age in showTime shared by three parts: Show resets it,
 * UpdateFunc advances it and fades the label, and the follow binding compares it with kShowSec.
 * The timer never hides the label itself; the binding's end callback calls Hide, which also clears
 * isShow and so stops the counting.
 */
#include "game/windows/ui_tips_text.hpp"

#include <algorithm>

#include "engine/core/clock.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/framework/object_pool.hpp"
#include "game/ui/ui_helper.hpp"

namespace {

// The player's character, or the controller's own object while it names none.
eng::SceneObject* PlayerObject() {
  PlayerController* player = PlayerController::instance();
  if (!player) return nullptr;
  if (CharacterEntity* c = player->entity.Get()) return c->sceneObject();
  return player->sceneObject();
}

}  // namespace

void UI_TipsText::Show(const std::string& str, bool isShake, eng::SceneObject* target) {
  eng::UiLabel* label = textUI.Get();
  if (!label) return;
  // A caller that repeats its message every frame would otherwise keep restarting the timer and
  // picking a new random offset.
  if (isShow && label->text() == str) return;
  if (!target) target = PlayerObject();
  if (!target) return;
  label->SetText(str);
  showTime = 0;
  const eng::Vec3 offset{eng::Random::Range(-0.5f, 0.5f), 3.25f + eng::Random::Range(0.0f, 0.5f), 0};
  // Shown before binding, so the first placement happens on a live label.
  label->sceneObject()->SetActive(true);
  isShow = true;
  // The previous message may have faded to alpha 0, so full opacity is restored.
  eng::Color c = label->color();
  c.a = 1;
  label->SetColor(c);
  eng::SceneObject* labelObj = label->sceneObject();
  UIHelper::FollowSceneTarget::Remove(labelObj);
  const eng::Ref<UI_TipsText> self(this);
  UIHelper::FollowSceneTarget::Follow(
      target, labelObj, offset,
      [self](UIHelper::ShowData& d) {
        const UI_TipsText* t = self.Get();
        d.isShow = t && t->showTime <= kShowSec;
      },
      [self] {
        if (UI_TipsText* t = self.Get()) t->Hide();
      });
  if (isShake) UIHelper::Shake::Add(sceneObject(), 0.3f, {-10, -5}, {10, 5});
}

void UI_TipsText::Hide() {
  if (eng::UiLabel* label = textUI.Get()) label->sceneObject()->SetActive(false);
  isShow = false;
}

bool UI_TipsText::initCreate() { return ObjectPool::Instantiate("UI_TipsText") != nullptr; }

void UI_TipsText::OnCreate() {
  Hide();
  OnUpdateFunc(true);
}

void UI_TipsText::UpdateFunc() {
  if (!isShow) return;
  const float dt = eng::Clock::frameDelta;
  showTime += dt;
  if (showTime < kFadeAfterSec) return;
  if (eng::UiLabel* label = textUI.Get()) {
    eng::Color c = label->color();
    // Alpha falls by 2 per second from kFadeAfterSec on: about 0.5 at 2.75 s and 0 near 3 s, just
    // as the binding ends.
    c.a = std::max(c.a - 2 * dt, 0.0f);
    label->SetColor(c);
  }
}
