#pragma once
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "game/treasures/composite_data_base.hpp"
#include "game/ui/window_base.hpp"

namespace eng {
class Transform;
class UiImage;
}  // namespace eng

/// The talent tree window, opened by the talent NPC: the nodes of both trees (laid out on the
/// template under "Craftsman" and "Battle", each named by its talent id, with "Icon" and "Lv"),
/// grey where a talent can be neither bought nor is bought, the souls and both trees' levels,
/// and a tip panel by the selected node with its description, cost and requirements. The move
/// or arrow keys (or a tap on a node) select; holding accept for a second buys one level.
/// Main thread only.
class UI_TalentTree : public WindowBase {
 public:
  /// A talent's description: the parameter record of its `TalentTree` row at a level. The
  /// window shows `Describe(level, row.maxLv)`.
  class DescData : public CompositeDataBase {
   public:
    /// The record of the `TalentTree` row of `id` at level `_lv`; a missing row leaves `id` -1.
    DescData(int id, int _lv);
  };

  // Set on the template.
  /// The selection marker, moved onto the selected node.
  eng::Ref<eng::SceneObject> select;
  /// The tip panel, placed by the selected node.
  eng::Ref<eng::SceneObject> tipsObj;
  /// The hold-to-learn key display, with "PctBar" and "BtnIcon".
  eng::Ref<eng::SceneObject> actKey;
  /// The fill of the hold progress.
  eng::Ref<eng::UiImage> pctImage;

  /// The nodes: "Craftsman"'s children, then "Battle"'s, in child order.
  std::vector<eng::Transform*> itemList;
  int index = 0;
  /// The tip panel is drawn once more next frame, after its texts are laid out.
  bool isUpView = false;
  /// Seconds accept has been held on a node that can be bought.
  float downTime = 0;
  /// The selected node can be bought now and the souls cover it.
  bool isCanAcquire = false;

  /// Lists the nodes (a node whose name is no talent id is left out, logged), wires their taps,
  /// shows the touch panel's accept and cancel, selects the first node and draws everything.
  void init() override;
  /// Selects node `_index` and places the marker and the tip panel beside it (to its left near
  /// the right edge, higher near the bottom).
  void Select(int _index);
  /// Every node's colour and level, the souls, both trees' levels, then the tips.
  void UpView();
  /// The selected node's tip panel; `isFirst` asks for one more drawing next frame.
  void UpTips(bool isFirst);
  /// Hides the touch panel's accept and cancel again, then closes.
  void Destroy() override;
  /// Navigation, the second drawing of the tips and the hold to learn.
  void OnFrame() override;

  /// The talent id a node is named by; 0 when its name is no id with a `TalentTree` row.
  static int NodeId(const eng::Transform* node);

 private:
  /// The requirement lines of talent `id`: its preconditions, then the tree level it needs.
  static std::string Requirements(int id);
  void ShowHold(bool holding);
};
