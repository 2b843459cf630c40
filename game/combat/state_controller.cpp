#include "game/combat/state_controller.hpp"

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/state_names.hpp"

namespace {

struct StateWords {
  bool shot = false;    // holds "Shot"
  bool attack = false;  // holds "Attack"
};

// Worked out once per state name, so a state change compares no text.
StateWords WordsOf(const eng::Name& state) {
  static std::vector<StateWords> words;
  static std::vector<bool> known;
  const std::size_t id = state.id();
  if (id >= known.size()) {
    known.resize(id + 1, false);
    words.resize(id + 1);
  }
  if (!known[id]) {
    const std::string& text = state.str();
    words[id] = {text.find("Shot") != std::string::npos, text.find("Attack") != std::string::npos};
    known[id] = true;
  }
  return words[id];
}

}  // namespace

StateController::StateController(eng::SceneObject* obj) {
  init(obj);
  if (!obj) return;
  for (eng::AnimStateMachine* m : obj->GetAllInChildren<eng::AnimStateMachine>()) animator.emplace_back(m);
}

void StateController::SetState(const eng::Name& value) {
  const eng::Name next = value.empty() ? state_names::Stand : value;
  if (const CharacterEntity* c = entity()) {
    if (c->isDeath && next != state_names::Death) return;
    if (!c->isDeath && c->isUnbalance() && next != state_names::Unbalance) return;
  }
  _state = next;
  ChangeState();
}

void StateController::SetSpeed(float spd) {
  for (auto& m : animator)
    if (eng::AnimStateMachine* machine = m.Get()) machine->speed = spd;
}

void StateController::ChangeState() {
  // A dead character's animation never changes again.
  if (lastState && *lastState == state_names::Death) return;
  const eng::Name raise = _state.value_or(state_names::Idle);
  const StateWords raised = WordsOf(raise);
  const StateWords last = lastState ? WordsOf(*lastState) : StateWords{};
  for (std::size_t i = 0; i < animator.size(); ++i) {
    eng::AnimStateMachine* machine = animator[i].Get();
    if (!machine) {
      eng::SceneObject* obj = gameObject();
      eng::Log((obj ? obj->name : std::string("?")) + " " + std::to_string(i));
      eng::LogError("StateController: animation state machine " + std::to_string(i) + " is gone");
      continue;
    }
    // Attack clips may run faster; leaving them (or a throw) puts the speed back.
    if (last.shot || (!raised.attack && last.attack)) SetSpeed(1);
    // "Hit" is never lowered here, so a hit flash plays out under the next state.
    if (lastState && !lastState->empty() && *lastState != state_names::Hit && *lastState != state_names::Death)
      machine->SetBool(*lastState, false);
    machine->SetBool(raise, true);
  }
  lastState = raise;
}
