#pragma once
#include <functional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"

namespace eng {
class SceneObject;
}

/// Per-frame actions that pin a UI element over a world object, run by a routine that returns
/// the element to the object pool once every action is done (the battle HUD's floating numbers).
class UIActions {
 public:
  /// Shared by the actions of one routine; each action sets it to say whether it is done.
  struct ActionData {
    bool isBool = false;
  };
  using Action = std::function<void(ActionData&)>;

  /// An action that, each time it runs, counts `time` down by the frame time and puts `node` at
  /// the target's screen point plus `plusPoint` (canvas units, in the node's parent space);
  /// done once `time` runs out. A target that is gone counts as done and moves nothing, so the
  /// element still goes back to the pool. Both objects are held by Ref.
  static Action Action_LookTarget(eng::SceneObject* node, eng::SceneObject* target, eng::Vec3 plusPoint, float time);

  /// The routine: a pass runs every action once, in order (the first when it starts), then it
  /// waits for the end of the frame; after a pass in which every action was done it returns
  /// the node to the object pool and ends. The caller starts it on one of its components.
  static eng::Routine ActionPlay(eng::SceneObject* node, std::vector<Action> actions);
  /// `ActionPlay` of the one action `Action_LookTarget(node, target, plusPoint, time)`, with no
  /// action or list built: a floating number starts one on every hit.
  static eng::Routine LookTargetPlay(eng::SceneObject* node, eng::SceneObject* target, eng::Vec3 plusPoint, float time);
};
