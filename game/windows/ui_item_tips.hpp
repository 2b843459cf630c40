#pragma once
#include <functional>
#include <memory>

#include "engine/core/math.hpp"
#include "game/framework/instance_base.hpp"
#include "game/ui/ui_helper.hpp"

class TreasuresData;
namespace eng {
class SceneObject;
}

/// The treasure tips panel: one treasure described on a panel. As the floating tips (one shared
/// panel on the bottom layer) it shows while the player stands at a pickup and turns the
/// interact key into take, buy and sell; windows that show treasures embed panels of their own
/// and fill them with the six-flag `Show`. Stand-in until the panel is built: shows nothing.
class UI_ItemTips : public InstanceBase<UI_ItemTips> {
 public:
  /// The floating tips for the pickup `eUid` lying at `target`. `offset` and `isAction` are
  /// not used: the panel stays where its template puts it.
  void Show(const std::shared_ptr<TreasuresData>& treasuresData, int eUid, bool isGoods, eng::SceneObject* target,
            eng::Vec3 offset, std::function<void(UIHelper::ShowData&)> isAction);
  /// Fills the panel with `treasuresData`; returns the laid-out height.
  float Show(const std::shared_ptr<TreasuresData>& treasuresData, bool isFloatTips, bool isContrast, bool isGoods,
             bool isFast, bool isFusion);
  /// Hides the panel and the touch buttons "Interactive" and "Extract".
  void Hide();
  /// The panel is shown (active in the scene).
  bool isActive() const;
};
