#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

/// Test stage "TestStage": puts one treasure down as shop goods, so its price shows in the world
/// and follows the wallet (red while the gold is short). It stands in for the shop keeper's shelf.
class TestStageGoods : public eng::Component {
 public:
  /// The treasure row and rank put down at `position`; 0 puts nothing down.
  int treasure = 0;
  int rank = 0;
  eng::Vec3 position;
  /// Set once the goods have been put down.
  bool placed = false;

  /// A stage continued from a slot keeps the goods it saved: nothing more is put down.
  void OnCreate() override;
  /// On the first frame the pool can make pickups (its template-name map loads during the
  /// start-up), the goods go down.
  void OnFrame() override;
};
