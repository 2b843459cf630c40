#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_clip.hpp"
#include "engine/core/name.hpp"

namespace eng {

/// The states of an animation state machine, shared by every machine that uses it. Loaded as
/// an asset ("Anim/Hero/Hero" reads "Anim/Hero/Hero.json"); never changed once loaded.
///
/// {"defaultState": "Stand",
///  "states": [{"name": "Stand", "clip": "Anim/Hero/Stand"},
///             {"name": "Hit", "clip": "Anim/Hero/Hit", "restartOnRaise": true},
///             {"name": "Attack", "clip": "Anim/Hero/Attack", "parameter": "Attack", "speed": 1.2}]}
///
/// Each state is picked by one bool parameter, named like the state unless "parameter" says
/// otherwise. "loop" overrides the clip's own looping.
class AnimController {
 public:
  struct State {
    std::string name;
    std::shared_ptr<AnimClip> clip;  // may be null: the state holds no pose
    /// Interned, so machines find a raised parameter without comparing text.
    Name parameter;
    float speed = 1;
    bool loop = false;
    /// Raising the parameter again while this state plays restarts its clip.
    bool restartOnRaise = false;
  };

  std::string name;
  std::vector<State> states;
  /// Index into `states` of the state shown while no parameter is raised.
  int defaultState = 0;

  const State* FindState(std::string_view stateName) const;
  /// Index of the state a parameter picks; -1 when no state uses it.
  int StateForParameter(const Name& parameter) const;

  /// Builds a controller from JSON text; broken states are logged and skipped. Null (logged)
  /// when the JSON is broken or no state is left.
  static std::shared_ptr<AnimController> Parse(std::string_view text, std::string_view path);
};

/// Teaches the resource store to load AnimController assets (".json").
void RegisterAnimControllerAssetType();

}  // namespace eng
