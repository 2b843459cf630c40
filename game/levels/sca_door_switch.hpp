#pragma once
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

/// A floor switch that opens a door (an object with the children "Close" and "Open") once the
/// player steps on it; the level save keeps which switches are on.
class SCA_DoorSwitch : public eng::Component {
 public:
  /// The door this switch opens.
  eng::Ref<eng::SceneObject> door;
  /// The switch's identity in the level save.
  int uid = 0;
  bool isOn = false;

  /// Switches on once (a switch already on ignores it): the door shows "Open" instead of "Close",
  /// the switch plays "DoorSwitchDown" and, unless restoring a save (`isLoad`), the press and
  /// the door sound.
  void OnSwitch(bool isLoad);
  /// The player stepping on it switches it on.
  void OnTriggerBegin(eng::Collider& other) override;
};
