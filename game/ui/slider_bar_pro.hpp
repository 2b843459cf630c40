#pragma once
#include <functional>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/ui/button_pro.hpp"

namespace eng {
class SceneObject;
}

/// An on/off switch on a ButtonPro: a click flips `isOn` and slides the knob to the right end
/// (on) or the left end (off); disabled puts it in the middle. The knob's height is its height
/// at set-up plus `offset.y`, so state changes never move it up or down.
class SliderBarPro : public ButtonPro {
 public:
  /// The knob.
  eng::Ref<eng::SceneObject> slider;
  /// x: inset of the knob from each end; y: the knob's rise above its template height.
  eng::Vec2 offset;
  bool isOn = false;
  /// The knob's x when on (minus when off): set by init from the widths.
  float targetPosX = 0;
  std::function<void(bool)> valueChange;

  void init(bool isApply) override;
  void SetState(ButtonState state) override;

 private:
  void OnToggle();
  float knobBaseY_ = 0;
  bool knobTaken_ = false;
  bool missingLogged_ = false;
};
