/*
 * Clamps a value and copies its share of the maximum into a bar's fill each frame, once
 * OnFirstFrame has found a width.
 */
#include "game/ui/slider_pro.hpp"

#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"

void SliderPro::SetV(float v) {
  if (v < minValue) v = minValue;
  if (v > maxValue) v = maxValue;
  value = v;
}

void SliderPro::OnFirstFrame() {
  const eng::UiImage* image = bar.Get();
  const eng::UiRect* rect = image ? image->rect() : nullptr;
  length = rect ? rect->width() : 0;
}

void SliderPro::OnFrame() {
  if (length == 0 || isHold) return;
  // A value of 5 with maximum 10 fills 0.5.
  if (eng::UiImage* image = bar.Get()) image->SetFillAmount(maxValue <= 0 ? 0 : value / maxValue);
}
