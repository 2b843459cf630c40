#pragma once
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace eng {

/// A backend without a device: it keeps every voice with its clip, gain, pan, loop flag and
/// position, advancing positions by each frame's real seconds, so tests and headless runs see
/// exactly what would be heard and when each sound ends.
class NullAudioBackend : public AudioBackend {
 public:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const SoundClip> clip;
    bool loop = false;
    bool paused = false;
    float gain = 1;
    float pan = 0;
    float position = 0;  // seconds into the current pass
  };

  VoiceId Start(std::shared_ptr<const SoundClip> clip, bool loop, float gain, float pan) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetMix(VoiceId voice, float gain, float pan) override;
  bool IsAlive(VoiceId voice) const override;
  float Position(VoiceId voice) const override;
  void Update(float unscaledDelta) override;

  /// The living voices in start order.
  std::vector<Voice> Voices() const;
  /// One living voice, or null.
  const Voice* Find(VoiceId voice) const;
  /// Voices started since this backend was made.
  int startedCount() const { return started_; }

 private:
  Voice* Live(VoiceId voice);
  // In start order. A flat list that keeps its capacity: sounds start and end every few frames.
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
  int started_ = 0;
};

}  // namespace eng
