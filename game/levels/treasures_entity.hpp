#pragma once
#include <memory>

#include "engine/core/component.hpp"

class TreasuresData;

/// A treasure pickup lying in the stage, or a room's marker for one (a marker with `timeChest`
/// becomes a timed chest). Thin until pickups are built: it keeps what a slot save reads and
/// restores; falling, the tips and taking it come with the pickups.
class TreasuresEntity : public eng::Component {
 public:
  /// Marker: the chance of a chest here.
  float randomRate = 1;
  /// The pickup's number from the treasure save's pickup counter.
  int uid = 0;
  /// Marker: a fixed treasure id.
  int id = 0;
  bool isInit = false;
  /// Offered for sale by the shop keeper.
  bool isGoods = false;
  /// Marker: non-zero makes it a chest with this deadline.
  float timeChest = 0;
  /// Marker: the rank offset of its chest over the stage.
  int pLv = 0;
  std::shared_ptr<TreasuresData> treasuresData;

  /// Makes the pickup show `treasure`, numbered `_uid`, as shop goods when `_isGoods`.
  void init(const std::shared_ptr<TreasuresData>& treasure, int _uid, bool _isGoods);
};
