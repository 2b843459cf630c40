#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/anim_state_machine.hpp"
#include "game/combat/controller_base.hpp"

/// Maps a character's state name onto the bool parameters of its animation state machines.
class StateController : public ControllerBase {
 public:
  explicit StateController(eng::SceneObject* obj);

  /// The current state name ("" shows "Stand"); none until first set.
  const std::optional<std::string>& state() const { return _state; }
  std::string stateText() const { return _state.value_or(""); }
  /// Applies the dead/unbalanced refusals, then ChangeState.
  void SetState(const std::string& value);
  /// Sets every machine's playback speed; a failing machine is skipped.
  void SetSpeed(float spd);

  std::optional<std::string> _state;
  std::optional<std::string> lastState;
  /// The machines on the character and its children, collected once.
  std::vector<eng::Ref<eng::AnimStateMachine>> animator;

 private:
  void ChangeState();
};
