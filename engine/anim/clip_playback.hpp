#pragma once
#include <memory>

#include "engine/anim/anim_clip.hpp"

namespace eng {

class Component;
class SceneObject;

/// The running state of one clip on one root object: the tracks bound to objects below the
/// root, the play time and the events still to fire. AnimStateMachine, ClipPlayer and Timeline
/// each hold one per playing clip. Main thread only.
///
/// Events fire when play passes their time: on the first advance after Start the range is
/// [0, t], afterwards (previous, t]. So an event fires on the frame whose advance reaches it,
/// once per pass, and never on an advance of zero seconds.
class ClipPlayback {
 public:
  /// Binds `clip` to `root` and rewinds to 0; nothing is written until the first Advance.
  /// Tracks whose object is missing are logged once per clip and path, then skipped.
  void Start(std::shared_ptr<const AnimClip> clip, SceneObject& root, bool loop);
  void Stop();

  bool HasClip() const { return run_ != nullptr; }
  /// The clip being played; null when stopped.
  const AnimClip* clip() const;
  /// Seconds into the current pass.
  float time() const;
  /// Time over length; 1 for a finished or zero-length clip.
  float normalizedTime() const;
  /// True once a clip played without looping has reached its end (the pose holds there).
  bool IsFinished() const;
  /// Passes completed: loops so far, or 1 once finished.
  int completedCycles() const;

  /// Plays forward by `seconds` (ignored unless finite and above 0), writes the pose at the new
  /// time, then calls the events passed over on the root's components. Stops firing early when
  /// `owner` stops being live or an event starts or stops this playback. False when this
  /// playback no longer plays the same run afterwards.
  bool Advance(float seconds, const Component& owner);

 private:
  struct Run;
  void Sample(const std::shared_ptr<Run>& run);
  bool FireEvents(const std::shared_ptr<Run>& run, double from, double to, bool includeFrom, const Component& owner);

  // Shared, so a run stays alive while its own events replace it.
  std::shared_ptr<Run> run_;
  std::shared_ptr<Run> spare_;  // a stopped run, its lists' storage kept for the next Start
};

}  // namespace eng
