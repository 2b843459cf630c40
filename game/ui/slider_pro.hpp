#pragma once
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace eng {
class UiImage;
}

/// A fill bar showing `value` between a minimum and a maximum (the settings window's volume
/// bars). Each frame the bar's fill amount follows value / maxValue (0 when the maximum is 0 or
/// less; the minimum does not enter the fill), unless the bar had no width when the component
/// started or the bar is held.
class SliderPro : public eng::Component {
 public:
  /// The filled image.
  eng::Ref<eng::UiImage> bar;
  float value = 0;
  float minValue = 0;
  float maxValue = 10;

  /// value = v held to [minValue, maxValue], the minimum applied first.
  void SetV(float v);
  /// While held (the player drags the bar) the fill is left alone; enabling clears it.
  void SetHold(bool on) { isHold = on; }

  void OnEnabled() override { isHold = false; }
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  bool isHold = false;
  // The bar's width when the component started; 0 keeps the fill as it is.
  float length = 0;
};
