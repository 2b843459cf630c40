#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_controller.hpp"
#include "engine/anim/animated_component.hpp"
#include "engine/anim/clip_playback.hpp"

namespace eng {

/// Plays the states of an AnimController on its object, picked by bool parameters.
///
/// The rule: among the raised parameters the most recently raised one picks the state; raising
/// a parameter that is already up counts as raising it again. Raising "" or lowering every
/// parameter shows the default state. The pick is made when the machine next advances, so
/// lowering and raising within one frame is one change.
///
/// Re-raising the parameter of the state already playing keeps its clip running (a bool that
/// stays true is no new request); a state marked "restartOnRaise" in the asset restarts instead.
///
/// Play time is the frame's scaled seconds times `speed` times the state's speed. An advance of
/// zero seconds (speed 0, time scale 0) changes nothing: no pick, no pose, no events.
/// Enabling resets every parameter and starts over from the default state.
class AnimStateMachine : public AnimatedComponent {
 public:
  std::shared_ptr<AnimController> controller;
  /// Playback rate of this machine; 0 freezes it, negative counts as 0.
  float speed = 1;
  /// Plays on real time, so it runs at time scale 0 (pause menus).
  bool unscaledTime = false;

  /// Raises or lowers a parameter. An unknown name is logged once per machine and ignored.
  void SetBool(const Name& name, bool value);
  bool GetBool(const Name& name) const;
  /// Raises a parameter that lowers itself once its state's clip has played through.
  void SetTrigger(const Name& name);
  bool HasParameter(const Name& name) const;

  /// The state now playing; empty before the first advance.
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
  /// Seconds into the current state's clip pass, and that over the clip's length.
  float StateTime() const { return playback_.time(); }
  float StateNormalizedTime() const { return playback_.normalizedTime(); }

  void OnEnabled() override;
  void OnDisabled() override;
  void AdvanceAnimation(float scaledDelta, float unscaledDelta) override;

 private:
  struct Param {
    bool value = false;
    bool trigger = false;
    std::uint64_t raisedAt = 0;
  };
  void Reset();
  bool EnsureParams();
  int Pick(std::uint64_t& serial) const;
  void Enter(int state, std::uint64_t serial);
  void ReportOnce(const std::string& key, const std::string& text);

  std::vector<Param> params_;  // one per controller state, same order
  // The controller params_ were made for. Held, not just its address: a new controller made
  // where a freed one was would otherwise pass for it and keep stale parameters.
  std::shared_ptr<const AnimController> paramsFor_;
  std::uint64_t serial_ = 0;
  std::uint64_t emptyRaisedAt_ = 0;
  int current_ = -1;
  std::uint64_t enteredSerial_ = 0;
  ClipPlayback playback_;
  std::set<std::string> reported_;
};

}  // namespace eng
