/*
 * Turns raised parameters into a playing state: the setters only record values and serial numbers,
 * and AdvanceAnimation later picks the state, enters it if needed and plays its clip. One rising
 * counter orders the raises, so the highest serial wins. EnsureParams ties the parameter list to
 * the current controller and must run before params_ is indexed. Events fired by the playback can
 * call back into the machine, so the step after an advance first checks that nothing was replaced.
 */
#include "engine/anim/anim_state_machine.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

void AnimStateMachine::ReportOnce(const std::string& key, const std::string& text) {
  if (reported_.insert(key).second) LogError("AnimStateMachine on \"" + ObjectPathForLog() + "\": " + text);
}

// Clearing paramsFor_ makes the next EnsureParams build a new list, and current_ at -1 makes the
// next advance enter its pick even if that is the state played before.
void AnimStateMachine::Reset() {
  params_.clear();
  paramsFor_ = nullptr;
  serial_ = 0;
  emptyRaisedAt_ = 0;
  current_ = -1;
  enteredSerial_ = 0;
  playback_.Stop();
}

bool AnimStateMachine::EnsureParams() {
  if (!controller) {
    ReportOnce("controller", "no state machine asset");
    return false;
  }
  if (paramsFor_ != controller) {
    // A new controller starts from scratch, like a fresh enable.
    Reset();
    paramsFor_ = controller;
    params_.assign(controller->states.size(), Param{});
  }
  return true;
}

void AnimStateMachine::SetBool(const Name& name, bool value) {
  if (!EnsureParams()) return;
  if (name.empty()) {
    // Nothing is lowered here: raises before this serial merely stop counting in Pick.
    if (value) emptyRaisedAt_ = ++serial_;
    return;
  }
  int index = controller->StateForParameter(name);
  if (index < 0) {
    ReportOnce("param|" + name.str(), "no parameter \"" + name.str() + "\"");
    return;
  }
  Param& p = params_[static_cast<std::size_t>(index)];
  p.value = value;
  // A plain SetBool cancels an earlier trigger, which is why SetTrigger sets the flag after
  // calling it.
  p.trigger = false;
  if (value) p.raisedAt = ++serial_;
}

void AnimStateMachine::SetTrigger(const Name& name) {
  SetBool(name, true);
  if (!controller || name.empty()) return;
  int index = controller->StateForParameter(name);
  if (index >= 0 && paramsFor_ == controller) params_[static_cast<std::size_t>(index)].trigger = true;
}

bool AnimStateMachine::GetBool(const Name& name) const {
  if (!controller || paramsFor_ != controller) return false;
  int index = controller->StateForParameter(name);
  return index >= 0 && params_[static_cast<std::size_t>(index)].value;
}

bool AnimStateMachine::HasParameter(const Name& name) const {
  return controller && controller->StateForParameter(name) >= 0;
}

const std::string& AnimStateMachine::CurrentStateName() const {
  static const std::string none;
  if (!controller || paramsFor_ != controller || current_ < 0) return none;
  return controller->states[static_cast<std::size_t>(current_)].name;
}

// With A raised at 3 and B at 5, B is picked; lowering B brings A back, unless "" was raised at 4,
// which leaves the default state. The serial handed back tells AdvanceAnimation whether the same
// state was raised anew.
int AnimStateMachine::Pick(std::uint64_t& serial) const {
  int best = -1;
  serial = emptyRaisedAt_;
  for (std::size_t i = 0; i < params_.size(); ++i)
    if (params_[i].value && params_[i].raisedAt > serial) {
      best = static_cast<int>(i);
      serial = params_[i].raisedAt;
    }
  return best >= 0 ? best : controller->defaultState;
}

void AnimStateMachine::Enter(int state, std::uint64_t serial) {
  current_ = state;
  enteredSerial_ = serial;
  const AnimController::State& s = controller->states[static_cast<std::size_t>(state)];
  if (s.clip)
    playback_.Start(s.clip, *sceneObject(), s.loop);
  else
    playback_.Stop();
}

void AnimStateMachine::OnEnabled() { Reset(); }
void AnimStateMachine::OnDisabled() { playback_.Stop(); }

void AnimStateMachine::AdvanceAnimation(float scaledDelta, float unscaledDelta) {
  float rate = std::isfinite(speed) && speed > 0 ? speed : 0.0f;
  float dt = (unscaledTime ? unscaledDelta : scaledDelta) * rate;
  // Written as a negation so that a NaN delta is refused too.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  if (!EnsureParams()) return;
  // The controller may be swapped by an event below; keep this one alive for the frame.
  std::shared_ptr<AnimController> held = controller;
  std::uint64_t serial = 0;
  int target = Pick(serial);
  if (target < 0 || target >= static_cast<int>(held->states.size())) return;
  const AnimController::State& state = held->states[static_cast<std::size_t>(target)];
  if (target != current_ || (state.restartOnRaise && serial != enteredSerial_)) Enter(target, serial);
  playback_.Advance(dt * state.speed, *this);
  // A trigger lowers itself once its state has played through.
  if (controller == held && current_ == target && playback_.completedCycles() >= 1) {
    // The checks above keep this index valid: a controller swap or a Reset during the events may
    // have emptied or resized params_.
    Param& p = params_[static_cast<std::size_t>(target)];
    if (p.trigger) {
      p.trigger = false;
      p.value = false;
    }
  }
}

}  // namespace eng
