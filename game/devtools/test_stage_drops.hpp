#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "game/framework/asset_manager.hpp"

/// Test stage "TestStage": drops a few coins and souls at the start, so a player sees them fly
/// in and the wallet rise (each change is logged). It stands in for the monsters' death drops.
class TestStageDrops : public eng::Component {
 public:
  /// Gold dropped as coins (split as for ordinary drops) and souls dropped, at `position`.
  int gold = 0;
  int souls = 0;
  eng::Vec3 position;
  /// Set once the drop has been made.
  bool dropped = false;

  /// A stage continued from a slot keeps its saved wallet: nothing is dropped.
  void OnCreate() override;
  /// On the first frame the pool can make pickups (its template-name map loads during the
  /// start-up): sets the wallet up as a run's first stage does, listens to it and drops.
  void OnFrame() override;
  void OnDestroyed() override;
  /// Logs one change: "Wallet: +10 gold, 133 held".
  void OnWallet(AssetType type, int num);
};
