#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animated_component.hpp"
#include "engine/anim/clip_playback.hpp"
#include "engine/core/handle.hpp"

namespace eng {

class SceneObject;

/// A sequence of clips and activations over time, each track driving one object (a stand-in
/// character, the camera). Loaded as an asset ("Timeline/ShopIntro" reads ".json"):
///
/// {"duration": 4,
///  "tracks": [{"binding": "PlayerTimeLine", "clips": [{"start": 0, "clip": "Anim/Story/Walk", "duration": 2}]},
///             {"binding": "Fx", "active": [[1, 3]]}]}
///
/// A clip item lasts `duration` seconds (default: the clip's length over its speed); "active"
/// ranges make the object active inside them and inactive outside while the timeline plays.
class TimelineAsset {
 public:
  struct ClipItem {
    float start = 0;
    float duration = 0;
    float speed = 1;
    bool loop = false;
    std::shared_ptr<AnimClip> clip;
  };
  struct Track {
    std::string binding;          // object name or path, used when the component names no object
    std::vector<ClipItem> clips;  // sorted by start
    std::vector<std::pair<float, float>> active;
    bool HasActivation() const { return !active.empty(); }
  };
  std::string name;
  float duration = 0;
  std::vector<Track> tracks;

  /// Builds a timeline from JSON text; broken tracks are logged and skipped, broken JSON is null.
  static std::shared_ptr<TimelineAsset> Parse(std::string_view text, std::string_view path);
};

/// Teaches the resource store to load TimelineAsset assets (".json").
void RegisterTimelineAssetType();

/// Plays a TimelineAsset. When play reaches the end (without `loop`) or Stop is called while
/// playing, the "stopped" listeners run; disabling or destroying the object stops play quietly.
/// Clip events on tracks fire on the bound objects' components, as in any clip.
class Timeline : public AnimatedComponent {
 public:
  std::shared_ptr<TimelineAsset> timeline;
  /// The object each track drives, by track index. A missing or dead entry falls back to the
  /// track's "binding": a path below this object, else an active object of that name.
  std::vector<Ref<SceneObject>> bindings;
  bool playOnEnable = true;
  bool loop = false;
  bool unscaledTime = false;

  /// Plays from the start (again, when already playing).
  void Play();
  /// Stops where it is; runs the stopped listeners when it was playing.
  void Stop();
  bool IsPlaying() const { return playing_; }
  float time() const { return static_cast<float>(time_); }
  float duration() const { return timeline ? timeline->duration : 0.0f; }

  /// Adds a listener for the stopped notification; returns an id for removal. Listeners that
  /// use a component should hold a Ref to it, as the timeline may outlive it.
  int AddStoppedListener(std::function<void(Timeline&)> listener);
  void RemoveStoppedListener(int id);

  void OnEnabled() override;
  void OnDisabled() override;
  void AdvanceAnimation(float scaledDelta, float unscaledDelta) override;

 private:
  struct TrackState {
    Ref<SceneObject> target;
    int item = -1;         // clip item playing, -1 for none
    int nextItem = 0;      // first item not yet started
    double itemClock = 0;  // timeline time the playing item has reached
    ClipPlayback playback;
  };
  using Tracks = std::vector<TrackState>;
  void StartTracks();
  bool AdvanceTrack(TrackState& state, const TimelineAsset::Track& track, std::uint64_t playId);
  void NotifyStopped();

  std::shared_ptr<Tracks> tracks_;
  std::shared_ptr<TimelineAsset> playingAsset_;
  double time_ = 0;
  bool playing_ = false;
  std::uint64_t playId_ = 0;
  int nextListenerId_ = 1;
  std::vector<std::pair<int, std::function<void(Timeline&)>>> listeners_;
};

}  // namespace eng
