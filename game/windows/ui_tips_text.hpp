#pragma once
#include <string>

#include "engine/core/handle.hpp"
#include "game/framework/mono_update_base.hpp"

namespace eng {
class SceneObject;
class UiLabel;
}  // namespace eng

/// The HUD's short floating message over the player or an object (a purchase refused, a chest
/// still locked): it fades after 2.5 s and ends after 3 s of scaled time. One per scene; a new
/// message replaces the last. When the scene has none, `instance()` makes one from the template
/// "UI_TipsText". Its fade runs from the game manager's update list.
class UI_TipsText : public MonoUpdateBase<UI_TipsText> {
 public:
  static constexpr float kFadeAfterSec = 2.5f;
  static constexpr float kShowSec = 3;

  /// The message; it floats on its own while this component's object can shake.
  eng::Ref<eng::UiLabel> textUI;
  /// A message is showing, and for how long (scaled seconds).
  bool isShow = false;
  float showTime = 0;

  /// Floats `str` 3.25 to 3.75 units above `target` (none: the player), at a random sideways
  /// offset of up to half a unit. The same message while it shows changes nothing (its time
  /// and place stay); with `isShake` the message shakes for 0.3 s. Nothing without a target.
  void Show(const std::string& str, bool isShake = false, eng::SceneObject* target = nullptr);
  void Hide();

  bool initCreate() override;
  void OnCreate() override;
  void UpdateFunc() override;
};
