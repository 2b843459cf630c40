#pragma once
#include "engine/core/component.hpp"

/// The HUD's deadline labels: 0.6 s of game time after it starts, once, a pooled
/// "ChestTimeText" under this object over every chest with a deadline, showing the deadline on
/// the run clock, in red when it has already passed. The labels are not refreshed (one written
/// before its deadline stays white after it) and each goes back to the pool when its chest leaves
/// the stage.
class UI_ChestTimes : public eng::Component {
 public:
  static constexpr float kDelaySec = 0.6f;
  /// Height of a label over its chest, in world units.
  static constexpr float kRise = 1.5f;

  void OnFirstFrame() override;
  /// Puts up the labels of the chests now in the stage.
  void ShowLabels();
};
