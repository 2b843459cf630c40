#pragma once
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class TreasuresData;

/// A chest in the stage holding one treasure. Thin until chests are built: it keeps what a slot
/// save reads and restores; opening it by hand comes with the chests.
class ChestEntity : public eng::Component {
 public:
  bool isOpen = false;
  std::shared_ptr<TreasuresData> treasuresData;
  /// The chest's number from the treasure save's chest counter.
  int uid = 0;
  /// The opening deadline in run-clock seconds; 0 for none.
  float timeChest = 0;
  /// The treasure's id, copied at `init`.
  int id = 0;
  /// The lock effect while it shows, else dead.
  eng::Ref<eng::SceneObject> unLockEft;

  /// Fills a chest taken from the pool with its treasure, number and deadline; it starts shut.
  void init(const std::shared_ptr<TreasuresData>& treasure, int _uid, float time);
  /// Sets the open state; an open chest sets its state machine's "isOpen" and hides its lock
  /// effect.
  void Load(bool _isOpen);
};
