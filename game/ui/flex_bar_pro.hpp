#pragma once
#include <functional>
#include <memory>

#include "engine/core/handle.hpp"
#include "game/ui/button_pro.hpp"

namespace eng {
class SceneObject;
class UiImage;
struct Sprite;
}  // namespace eng
class FlexBarProList;

/// One section of an accordion: a title button that opens and closes its content `dataList`.
/// Each change of state lays this section and every later one out again (Move), stacked below
/// the section before; the owning list keeps at most one open in solo mode.
class FlexBarPro : public ButtonPro {
 public:
  bool isOn = false;
  eng::Ref<eng::UiImage> arrowImage;
  std::shared_ptr<eng::Sprite> arrowPress;
  /// Taken from the arrow by init when unset.
  std::shared_ptr<eng::Sprite> arrowNormal;
  /// Set by the list: reports the new state.
  std::function<void(bool)> valueChange;
  /// Shown exactly while open.
  eng::Ref<eng::SceneObject> dataList;
  eng::Ref<FlexBarPro> last;
  eng::Ref<FlexBarPro> next;
  /// Where the next section starts, in the list's coordinates (y up, so below is negative).
  float endPosY = 0;
  eng::Ref<FlexBarProList> flexBarProList;

  void init(bool isApply) override;
  void SetState(ButtonState state) override;
  /// SetState with the own isOn.
  void initState();
  /// Places this section below the previous one and then the later ones. The list's
  /// `spacing.x` is added to the section's x as it stood at set-up, once.
  void Move();

 private:
  void OnToggle();
  float baseX_ = 0;
  bool baseTaken_ = false;
  bool missingLogged_ = false;
};
