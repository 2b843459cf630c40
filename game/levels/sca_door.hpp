#pragma once
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class CharacterEntity;

/// A door (children "Close", solid, and "Open") that opens when the character it watches dies
/// or leaves the scene. A door whose target was never set stays shut.
class SCA_Door : public eng::Component {
 public:
  /// The character whose death opens the door.
  eng::Ref<CharacterEntity> target;
  /// In a generated room: the name of the monster marker whose spawned monster becomes `target`.
  std::string guardMarker;
  bool isOn = false;

  /// Watches `c` (null counts as a target that is already gone).
  void SetTarget(CharacterEntity* c);
  bool hasTarget() const { return targetSet_; }
  /// Opens once: "Close" off, "Open" on, the press and the door sound.
  void OnSwitch();

  /// Doors of `doors` that name a guard marker but were handed no guard count theirs as gone
  /// (logged with `why`), so no room is shut for good.
  static void ReleaseUnguarded(const std::vector<SCA_Door*>& doors, const char* why);
  /// Shows the door object's "Open" in place of its "Close"; false when it has no "Close".
  static bool ShowOpen(eng::SceneObject& door);

  /// A target set in the scene counts as set.
  void OnCreate() override;
  void OnFrame() override;

 private:
  bool targetSet_ = false;
};
