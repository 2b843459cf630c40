#pragma once
#include <optional>
#include <vector>

#include "engine/anim/anim_state_machine.hpp"
#include "engine/core/name.hpp"
#include "game/combat/controller_base.hpp"

/// Maps a character's state name onto the bool parameters of its animation state machines.
class StateController : public ControllerBase {
 public:
  explicit StateController(eng::SceneObject* obj);

  /// The current state name ("" shows "Stand"); none until first set.
  const std::optional<eng::Name>& state() const { return _state; }
  eng::Name stateText() const { return _state.value_or(eng::Name()); }
  /// Applies the dead/unbalanced refusals, then ChangeState.
  void SetState(const eng::Name& value);
  /// Sets every machine's playback speed; a failing machine is skipped.
  void SetSpeed(float spd);

  std::optional<eng::Name> _state;
  std::optional<eng::Name> lastState;
  /// The machines on the character and its children, collected once.
  std::vector<eng::Ref<eng::AnimStateMachine>> animator;

 private:
  void ChangeState();
};
