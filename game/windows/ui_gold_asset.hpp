#pragma once
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/framework/asset_manager.hpp"

namespace eng {
class UiLabel;
}

/// A wallet counter (gold or souls) on the HUD or a window: the amount runs to a new value in
/// 0.5 s, a burst of gains counts up in a "+" counter that fades 1 s after it is counted out, and
/// each spend drops a falling "GoldDownText". Changes no game state.
class UI_GoldAsset : public eng::Component {
 public:
  eng::Ref<eng::UiLabel> text;
  /// The gain counter; its object has a group alpha.
  eng::Ref<eng::UiLabel> plusText;
  AssetType assetType = AssetType::gold;

  bool isRun = false;
  int lastGold = 0;
  float pct = 0;
  int totalPlusGold = 0;
  int lastPlusGold = 0;
  int showPlusGold = 0;

  /// Every counter that has started.
  static inline std::vector<eng::Ref<UI_GoldAsset>> objList;

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnFrame() override;
  /// A wallet change of `num` in `type`.
  void UpView(AssetType type, int num);

  /// How much of the pending gain one frame of `dt` counts: a burst takes about a second, at
  /// least 10 a frame, never more than is pending.
  static int GainStep(float dt, int total, int pending);

 private:
  // The keys of the fade and the reset queued once a gain is counted out, built for `keyedName_`.
  std::string keyedName_, fadeKey_, resetKey_;
  std::string plusLabel_;
};
