#pragma once
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/framework/game_manager.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/windows/battle_ui_manager.hpp"

namespace testing_support {

/// A floating number or text on the battle canvas, as the player sees it.
struct FloatingNumber {
  std::string text;
  eng::Color color;
  /// Screen pixels, bottom left origin and y up (as UIHelper::SceneToScreen gives them).
  eng::Vec2 screen;
  /// The pooled object showing it.
  const eng::SceneObject* object = nullptr;
  /// The text's height in screen pixels.
  float textHeight = 0;
};

/// A pooled floating number (its clones keep the template's name in front).
inline bool IsNumber(const eng::SceneObject& o) { return o.name.starts_with(BattleUIManager::kNumberTemplate); }

/// The plane the numbers float on.
inline eng::SceneObject* NumberPlane() {
  eng::SceneObject* plane = BattleUIManager::numberPlane.Get();
  return plane ? plane : BattleUIManager::canvas.Get();
}

/// The numbers showing now, in the order they appeared (the plane's child order).
inline std::vector<FloatingNumber> FloatingNumbers() {
  std::vector<FloatingNumber> out;
  eng::SceneObject* canvas = NumberPlane();
  if (!canvas) return out;
  for (const auto& child : canvas->children()) {
    if (!IsNumber(*child) || !child->IsActiveSelf()) continue;
    auto* label = child->GetInChildren<eng::UiLabel>(true);
    const eng::Canvas* drawn = child->GetInParent<eng::Canvas>();
    if (!label || !drawn) continue;
    const eng::Vec2 s = drawn->WorldToScreen(child->transform.position());
    out.push_back({label->text(),
                   label->color(),
                   {s.x, static_cast<float>(eng::Screen::height()) - s.y},
                   child.get(),
                   label->preferredHeight() * drawn->ScaleFactor()});
  }
  return out;
}

/// Takes the numbers showing now off the screen (they still go back to the pool in their time),
/// so a test sees only the ones that come after.
inline void ClearNumbers() {
  if (eng::SceneObject* canvas = NumberPlane())
    for (const auto& child : canvas->children())
      if (IsNumber(*child)) child->SetActive(false);
}

/// Runs the game's timed delayed actions for `seconds` of fixed steps, so staggered damage
/// numbers appear (the world's own frames do it only where the scene has a game manager).
inline void WaitDelayed(float seconds = 0.2f) {
  for (float t = 0; t < seconds; t += 0.02f) GameManager::TickDelayList(GameManager::actionList(), 0.02f);
}

}  // namespace testing_support
