#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animated_component.hpp"
#include "engine/anim/clip_playback.hpp"

namespace eng {

/// Plays named clips on its object, one at a time ("EFT_Frozen_Down", "DoorSwitchDown").
/// Playing a clip replaces the one playing; a clip that does not loop stops at its end with its
/// last pose held. Advances like AnimStateMachine: scaled time times `speed`, nothing at 0.
class ClipPlayer : public AnimatedComponent {
 public:
  /// The clips Play(name) can find, by clip name.
  std::vector<std::shared_ptr<AnimClip>> clips;
  /// Played by Play() and on enable; also found by name.
  std::shared_ptr<AnimClip> clip;
  bool playOnEnable = true;
  float speed = 1;
  bool unscaledTime = false;

  /// Plays `clip` from its start; false when there is none.
  bool Play();
  /// Plays the clip of that name from its start; false (logged once per name) when unknown.
  bool Play(std::string_view name);
  /// Plays a clip not in the list (it is added).
  bool Play(const std::shared_ptr<AnimClip>& clip);
  /// Stops at once, leaving the pose where it is.
  void Stop();
  /// Stops only when the named clip is the one playing.
  void Stop(std::string_view name);
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  /// The clip of that name among `clip` and `clips`; null when unknown.
  std::shared_ptr<AnimClip> GetClip(std::string_view name) const;
  /// Seconds into the playing clip.
  float time() const { return playback_.time(); }

  void OnEnabled() override;
  void OnDisabled() override;
  void AdvanceAnimation(float scaledDelta, float unscaledDelta) override;

 private:
  ClipPlayback playback_;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace eng
