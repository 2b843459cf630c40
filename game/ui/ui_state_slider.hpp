#pragma once
#include <string>

#include "engine/assets/type_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace eng {
class SceneObject;
class UiImage;
class UiLabel;
class UiRect;
}  // namespace eng

/// How a state bar writes its label.
enum class StateSliderType {
  /// The value, a slash and the maximum ("35/120").
  minMax = 0,
  /// A percentage ("25%").
  pct = 1,
};

/// A value bar with a label (the player's HP and NP, the target's HP): the bar's width eases
/// toward the value as `update` is called each frame.
class UI_StateSlider : public eng::Component {
 public:
  /// The label; the first label under the component when unset.
  eng::Ref<eng::UiLabel> text;
  /// The bar whose width shows the value.
  eng::Ref<eng::UiImage> image;
  StateSliderType type = StateSliderType::minMax;

  /// Shows `now` of `max`. Values are taken as whole numbers (a value between 0 and 1 counts as
  /// 1); `isFast` jumps to the value, otherwise the shown value eases toward it by ten times
  /// the frame time. After the first update, nothing happens when neither the value nor the
  /// maximum changed. A maximum below 1 with a value above 0 shows a full bar (100%); infinite
  /// or NaN inputs count as 0.
  void update(float max, float now, bool isFast);

  /// The state bar on the child of `node` at `path`; null when there is none.
  static UI_StateSlider* Get(eng::SceneObject* node, const std::string& path);

  /// The bar's full width, taken from the bar on the first update.
  float maxW = 0;
  /// The value shown now (eased), and the maximum of the last update.
  float lastNow = 0;
  float lastMax = 0;

 private:
  eng::Ref<eng::UiRect> rect;
  bool started = false;
  std::string label_;  // the label's text, rebuilt in place each update
};

namespace eng {
/// The label type is written by name in data ("minMax", "pct"); its number is taken too.
template <>
struct FieldCodec<StateSliderType> {
  static bool Read(const Json& j, StateSliderType& out, FieldLoadContext& ctx);
};
}  // namespace eng
