#pragma once
#include <functional>

#include "engine/core/handle.hpp"
#include "game/ui/button_pro.hpp"

namespace eng {
class UiImage;
}

/// An on/off toggle on a ButtonPro: a click flips `isOn`, shows the pressed look (or the
/// `pressImage` overlay) while on and the normal look while off, and reports the new value. The
/// look follows the state only: pressing alone changes nothing (`isLookState`). Enabling or
/// disabling shows the normal look and so turns the toggle off.
class TogglePro : public ButtonPro {
 public:
  bool isOn = false;
  /// Shown over the button while on, in place of the press sprite; optional.
  eng::Ref<eng::UiImage> pressImage;
  std::function<void(bool)> valueChange;
  /// The state before the last click.
  ButtonState lastState = ButtonState::Normal;

  /// The button set-up once (an unset main image stays unset), then the toggle's own part on
  /// every call: click wiring, lastState and the look of `isOn`.
  void init(bool isApply) override;
  void SetState(ButtonState state) override;
  /// Shows the state before the last click again.
  void ToLastState();

 private:
  void OnToggle();
};
