#pragma once
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class HitActionData;
class TreasuresAttr;
class TreasuresDashData;
namespace eng {
class Transform;
class UiRect;
}  // namespace eng

/// The stored extracts in the pause window, read-only: "Title" with the count and the cap (red
/// with exactly one stored), "ErroTips" while none is stored, and one row of `grid` per extract
/// ("Skill" for an extra skill, "Attrs" for an attribute or a dash effect). Drawn when enabled
/// and once more the next frame, after the labels' layout. Main thread only.
class UI_ItemExtractTips : public eng::Component {
 public:
  // Set on the template.
  eng::Ref<eng::UiRect> grid;
  /// The second drawing is due.
  bool isUpdate = false;

  void OnEnabled() override;
  void OnFrame() override;
  /// The title and the rows.
  void UpView();
  /// The rows, stacked from the top.
  void UpRoot();
  /// An extra skill's description in `skillTransform`; returns the box's height.
  static float SetExSkill(const HitActionData& hitData, eng::Transform* skillTransform);
  /// An attribute (the first of `subAttr`) or a dash effect as the first line of `attrGrid`;
  /// returns the line's laid-out height.
  static float SetAttr(eng::Transform* attrGrid, const std::shared_ptr<TreasuresAttr>& subAttr,
                       const std::shared_ptr<TreasuresDashData>& dashData);
};
