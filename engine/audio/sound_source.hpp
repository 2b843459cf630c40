#pragma once
#include <memory>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/sound_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

/// Plays one clip at a time from its object. Flat by default; with `spatialBlend` 1 it is fully
/// positional: heard at full volume up to `minDistance` from the listener, fading linearly to
/// silence at `maxDistance`, and panned by direction. Many sources mix at once.
///
/// Volumes are clamped to 0..1: a louder request (the game asks for 1.5 and 4) plays at full
/// volume rather than clipping the mix, and reads back as 1.
class SoundSource : public Component {
 public:
  /// Starts playing whenever the component goes live (created, enabled, object activated).
  bool playOnEnable = false;
  /// 0 flat (heard everywhere, centred) .. 1 fully positional.
  float spatialBlend = 0;
  /// World units; full volume within, silence beyond `maxDistance`.
  float minDistance = 1;
  float maxDistance = 500;

  const std::shared_ptr<SoundClip>& clip() const { return clip_; }
  /// Changing the clip of a playing source stops it; the new clip plays at the next Play.
  void SetClip(std::shared_ptr<SoundClip> clip);
  float volume() const { return volume_; }
  /// Clamped to 0..1; NaN reads as 0. Takes effect this frame.
  void SetVolume(float volume);
  bool loop() const { return loop_; }
  /// May change while playing: turning it off lets the current pass finish.
  void SetLoop(bool loop);

  /// Plays the clip from its start (again, when already playing). Nothing without a clip.
  void Play();
  void Stop();
  /// Holds the sound where it is; IsPlaying reads false until Resume.
  void Pause();
  void Resume();
  /// True while the clip sounds: not stopped, not paused, not ended.
  bool IsPlaying() const;
  bool IsPaused() const;
  /// Seconds into the clip; 0 when stopped.
  float time() const;

  /// Gain (0..1) and pan (-1..1) the source plays at this frame, for the given listener
  /// position and right-hand direction (none: no listener).
  struct Mix {
    float gain = 0;
    float pan = 0;
  };
  Mix ComputeMix(const Vec3* listenerPosition, const Vec3* listenerRight) const;

  /// The per-frame pass over playing sources (Audio::Update).
  static void UpdateAll();

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  ~SoundSource() override;

 private:
  friend void RegisterAudioTypes();
  enum class State { Stopped, Playing, Paused };

  /// The voice, when it still belongs to the current backend and lives.
  AudioBackend::VoiceId LiveVoice() const;
  void Sync(const Vec3* listenerPosition, const Vec3* listenerRight);

  std::shared_ptr<SoundClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  State state_ = State::Stopped;
  AudioBackend::VoiceId voice_ = 0;
  std::uint32_t backendGeneration_ = 0;
  bool tracked_ = false;
};

}  // namespace eng
