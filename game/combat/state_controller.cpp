#include "game/combat/state_controller.hpp"

#include "engine/core/log.hpp"
#include "game/combat/character_entity.hpp"

namespace {

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

StateController::StateController(eng::SceneObject* obj) {
  init(obj);
  if (!obj) return;
  for (eng::AnimStateMachine* m : obj->GetAllInChildren<eng::AnimStateMachine>()) animator.emplace_back(m);
}

void StateController::SetState(const std::string& value) {
  std::string next = value.empty() ? "Stand" : value;
  if (const CharacterEntity* c = entity()) {
    if (c->isDeath && next != "Death") return;
    if (!c->isDeath && c->isUnbalance() && next != "Unbalance") return;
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
  if (lastState && *lastState == "Death") return;
  const std::string raise = _state.value_or("Idle");
  for (std::size_t i = 0; i < animator.size(); ++i) {
    eng::AnimStateMachine* machine = animator[i].Get();
    if (!machine) {
      eng::SceneObject* obj = gameObject();
      eng::Log((obj ? obj->name : std::string("?")) + " " + std::to_string(i));
      eng::LogError("StateController: animation state machine " + std::to_string(i) + " is gone");
      continue;
    }
    // Attack clips may run faster; leaving them (or a throw) puts the speed back.
    if (lastState && (Contains(*lastState, "Shot") || (!Contains(raise, "Attack") && Contains(*lastState, "Attack"))))
      SetSpeed(1);
    // "Hit" is never lowered here, so a hit flash plays out under the next state.
    if (lastState && !lastState->empty() && *lastState != "Hit" && *lastState != "Death")
      machine->SetBool(*lastState, false);
    machine->SetBool(raise, true);
  }
  lastState = raise;
}
