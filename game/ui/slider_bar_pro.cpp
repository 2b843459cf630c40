/*
 * Moves a knob between two ends as the button's state changes. init measures the travel, wires the
 * click and applies the look of isOn; OnToggle flips isOn, applies the state and then reports it.
 * SetState writes isOn as well, so calling it directly changes the switch without running
 * valueChange.
 */
#include "game/ui/slider_bar_pro.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"

namespace {
constexpr eng::Color kWhite = eng::Color::White();

float WidthOf(const eng::SceneObject* o) {
  const eng::UiRect* rect = o ? o->Get<eng::UiRect>() : nullptr;
  return rect ? rect->width() : 0.0f;
}
}  // namespace

void SliderBarPro::init(bool isApply) {
  (void)isApply;
  ButtonPro::init(false);
  isLookState = true;
  eng::SceneObject* knob = slider.Get();
  if (!knob && !missingLogged_) {
    eng::LogError("SliderBarPro " + sceneObject()->name + ": no knob (slider) set");
    missingLogged_ = true;
  }
  // Read once, before the first move. With base 10 and offset.y 4 the knob stands at 14; reading
  // that as the base on a later init would lift it to 18.
  if (knob && !knobTaken_) {
    knobBaseY_ = knob->transform.localPosition.y;
    knobTaken_ = true;
  }
  // A bar 100 wide, a knob 20 wide and an inset of 2 give 50 - 10 - 2 = 38, so the knob moves
  // between -38 and 38.
  targetPosX = WidthOf(sceneObject()) * 0.5f - WidthOf(knob) * 0.5f - offset.x;
  onClick = [this] { OnToggle(); };
  SetState(isOn ? ButtonState::Press : ButtonState::Normal);
}

void SliderBarPro::OnToggle() {
  isOn = !isOn;
  SetState(isOn ? ButtonState::Press : ButtonState::Normal);
  if (valueChange) valueChange(isOn);
}

void SliderBarPro::SetState(ButtonState state) {
  eng::UiImage* image = mainImage.Get();
  eng::UiLabel* label = mainText.Get();
  float x = 0;
  switch (state) {
    case ButtonState::Normal:
      if (image) image->SetSprite(normal);
      // A white press colour means no tinting, so the normal colour is left unset as well.
      if (label && textPressColor != kWhite) label->SetColor(textNormalColor);
      if (image && iconPressColor != kWhite) image->SetColor(iconNormalColor);
      x = -targetPosX;
      isOn = false;
      break;
    case ButtonState::Press:
      if (image) image->SetSprite(press);
      if (label && textPressColor != kWhite) label->SetColor(textPressColor);
      if (image && iconPressColor != kWhite) image->SetColor(iconPressColor);
      x = targetPosX;
      isOn = true;
      break;
    case ButtonState::Disabled:
      // isOn keeps its value here, while x stays 0 and centres the knob.
      if (image) image->SetSprite(disabled);
      break;
  }
  if (eng::SceneObject* knob = slider.Get()) {
    // SetState may run before init has read the height.
    if (!knobTaken_) {
      knobBaseY_ = knob->transform.localPosition.y;
      knobTaken_ = true;
    }
    const float z = knob->transform.localPosition.z;
    knob->transform.SetLocalPosition({x, knobBaseY_ + offset.y, z});
  }
  if (isAutoIconSize && image) image->SetNativeSize();
}
