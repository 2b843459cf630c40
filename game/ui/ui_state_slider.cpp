/*
 * Draws a value bar step by step: each `update` rounds its inputs, moves the kept `lastNow` toward
 * the value, and derives both the bar's width and the percentage from that eased number. The
 * minMax label shows the rounded target at once instead. The codec at the end lets data give the
 * label type as a name or a number.
 */
#include "game/ui/ui_state_slider.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/text_format.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"

namespace {

// Rounded down to a whole number; not finite counts as 0.
float Whole(float v) { return std::isfinite(v) ? std::floor(v) : 0.0f; }

void AppendWhole(std::string& out, float v) { eng::AppendFixed(out, std::isfinite(v) ? v : 0.0f, 0); }

}  // namespace

void UI_StateSlider::update(float max, float now, bool isFast) {
  // The first update always draws, so a bar first shown at 0 of 0 is emptied.
  if (started && std::fabs(lastNow - now) <= 0.001f && lastMax == max) return;
  lastMax = max;
  if (!started) {
    started = true;
    // The full width has to be read here, before the first SetWidth below changes the bar.
    if (eng::UiImage* bar = image.Get()) rect = bar->rect();
    if (eng::UiRect* r = rect.Get()) maxW = r->width();
    if (!text.IsAlive()) text = sceneObject()->GetInChildren<eng::UiLabel>();
  }
  const float a = Whole(max);
  const float b = (now > 0 && now < 1) ? 1.0f : Whole(now);
  // A `frameDelta` of 0.02 gives a factor of 0.2, so from 100 toward 50 `lastNow` becomes 90. The
  // clamp keeps a long frame from overshooting.
  lastNow = isFast ? b : lastNow + (b - lastNow) * std::clamp(eng::Clock::frameDelta * 10, 0.0f, 1.0f);
  const float v = lastNow;

  // Without a whole maximum the ratio would be infinite: a positive value fills the bar.
  float ratio = 0;
  if (a > 0)
    ratio = v / a;
  else if (b > 0)
    ratio = 1;
  if (eng::UiRect* r = rect.Get()) {
    // With `maxW` 200, 30 of 120 gives a ratio of 0.25 and a width of 50. A value above the
    // maximum stops at 200, while the percentage can pass 100.
    const float w = (a <= 0 && b <= 0) ? 0.0f : std::clamp(ratio * maxW, 0.0f, std::max(maxW, 0.0f));
    r->SetWidth(w);
  }
  if (eng::UiLabel* label = text.Get()) {
    label_.clear();
    if (type == StateSliderType::minMax) {
      AppendWhole(label_, b);
      label_ += '/';
      AppendWhole(label_, a);
    } else {
      AppendWhole(label_, std::nearbyint(ratio * 100));
      label_ += '%';
    }
    label->SetText(label_);
  }
}

namespace eng {

bool FieldCodec<StateSliderType>::Read(const Json& j, StateSliderType& out, FieldLoadContext&) {
  const bool minMax =
      (j.is_string() && j.get<std::string>() == "minMax") || (j.is_number_integer() && j.get<std::int64_t>() == 0);
  const bool pct =
      (j.is_string() && j.get<std::string>() == "pct") || (j.is_number_integer() && j.get<std::int64_t>() == 1);
  // An unknown name or number leaves `out` untouched and reports failure.
  if (!minMax && !pct) return false;
  out = minMax ? StateSliderType::minMax : StateSliderType::pct;
  return true;
}

}  // namespace eng

UI_StateSlider* UI_StateSlider::Get(eng::SceneObject* node, const std::string& path) {
  if (!node) return nullptr;
  eng::Transform* child = node->transform.Find(path);
  return child ? child->sceneObject()->Get<UI_StateSlider>() : nullptr;
}
