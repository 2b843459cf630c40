/*
 * Switches a button between an on and an off look. init wires the click, OnToggle records the old
 * state, flips isOn and reports, and SetState applies the look and writes isOn to match.
 * ToLastState goes back through SetState without running valueChange, so a listener can use it to
 * undo the click it is being told about.
 */
#include "game/ui/toggle_pro.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"

namespace {
constexpr eng::Color kWhite = eng::Color::White();
}

void TogglePro::init(bool isApply) {
  (void)isApply;
  if (!isInit) {
    // A toggle drawn by its overlay alone has no main image; the button set-up would take one.
    const bool hadImage = mainImage.IsAlive();
    ButtonPro::init(false);
    if (!hadImage) mainImage = {};
  }
  isLookState = true;
  onClick = [this] { OnToggle(); };
  // Until the first click, ToLastState therefore returns to the state set here.
  lastState = isOn ? ButtonState::Press : ButtonState::Normal;
  SetState(lastState);
}

void TogglePro::OnToggle() {
  // Must be taken before the flip: a click on an off toggle stores Normal and then shows Press.
  lastState = isOn ? ButtonState::Press : ButtonState::Normal;
  isOn = !isOn;
  SetState(isOn ? ButtonState::Press : ButtonState::Normal);
  if (valueChange) valueChange(isOn);
}

void TogglePro::SetState(ButtonState state) {
  eng::UiImage* image = mainImage.Get();
  eng::UiLabel* label = mainText.Get();
  eng::UiImage* overlay = pressImage.Get();
  switch (state) {
    case ButtonState::Press:
      if (overlay) {
        // The overlay stands in for the main image, which is switched off rather than given the
        // press sprite; Normal switches it on again.
        if (image) image->SetEnabled(false);
        overlay->sceneObject()->SetActive(true);
      } else if (image) {
        image->SetSprite(press);
      }
      // White as the press colour turns tinting off in both states.
      if (label && textPressColor != kWhite) label->SetColor(textPressColor);
      if (image && iconPressColor != kWhite) image->SetColor(iconPressColor);
      isOn = true;
      break;
    case ButtonState::Normal:
      if (overlay) {
        if (image) image->SetEnabled(true);
        overlay->sceneObject()->SetActive(false);
      }
      if (image) image->SetSprite(normal);
      if (label && textPressColor != kWhite) label->SetColor(textNormalColor);
      if (image && iconPressColor != kWhite) image->SetColor(iconNormalColor);
      isOn = false;
      break;
    case ButtonState::Disabled:
      // Neither isOn nor the overlay changes, so the toggle keeps its value while disabled.
      if (image) image->SetSprite(disabled);
      break;
  }
  if (isAutoIconSize && image) image->SetNativeSize();
}

void TogglePro::ToLastState() {
  SetState(lastState);
  if (lastState == ButtonState::Normal || lastState == ButtonState::Press) isOn = lastState == ButtonState::Press;
}
