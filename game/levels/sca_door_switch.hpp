#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/levels/trigger_characters.hpp"

/// A floor switch that opens a door (an object with the children "Close" and "Open") once the
/// player steps on it; the level save keeps which switches are on.
class SCA_DoorSwitch : public eng::Component {
 public:
  /// The door this switch opens.
  eng::Ref<eng::SceneObject> door;
  /// The switch's identity in the level save: trunc(y x 1000 + x x 100) of where it stands.
  int uid = 0;
  bool isOn = false;

  /// The uid a switch standing at `pos` takes.
  static int UidAt(eng::Vec3 pos);
  /// Gives every switch of the loaded scenes its uid, in build order, once the rooms stand in
  /// place; a switch whose uid an earlier one holds counts up to the next free value (logged),
  /// which the same build repeats on a reload.
  static void TakeUids();

  /// Switches on once (a switch already on ignores it): the door shows "Open" instead of "Close",
  /// the switch plays "DoorSwitchDown" and, unless restoring a save (`isLoad`), the press and
  /// the door sound.
  void OnSwitch(bool isLoad);
  /// The player's character stepping on it switches it on.
  void OnTriggerBegin(eng::Collider& other) override;
  void OnTriggerEnd(eng::Collider& other) override;
  const std::vector<eng::Name>* TriggerTags() const override { return TriggerCharacters::Tags(); }
  void OnDisabled() override { inside_.Clear(); }

 private:
  TriggerCharacters inside_;
};
