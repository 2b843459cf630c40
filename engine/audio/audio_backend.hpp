#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/sound_clip.hpp"

namespace eng {

/// The mixer a game's sounds play through. A voice is one playing clip with its own gain, pan
/// and loop flag; sources (SoundSource) drive voices and never touch a device themselves.
/// Main thread only. Backends: SdlAudioBackend (the device), NullAudioBackend (tests, headless).
class AudioBackend {
 public:
  using VoiceId = std::uint32_t;  // 0 is no voice

  virtual ~AudioBackend() = default;

  /// Starts `clip` from its beginning. `gain` is 0..1, `pan` -1 (left) .. 1 (right). The voice
  /// keeps the clip alive. Returns 0 when it cannot play (empty clip, no free device channel).
  virtual VoiceId Start(std::shared_ptr<const SoundClip> clip, bool loop, float gain, float pan) = 0;
  /// Ends the voice at once; unknown or ended voices are ignored.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  /// Turning looping off lets the current pass play to the clip's end.
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void SetMix(VoiceId voice, float gain, float pan) = 0;
  /// True from Start until Stop or, without looping, the end of the clip. Paused voices live.
  virtual bool IsAlive(VoiceId voice) const = 0;
  /// Seconds into the clip (within the current pass when looping); 0 for unknown voices.
  virtual float Position(VoiceId voice) const = 0;
  /// Once a frame with the frame's real seconds: advances time and retires ended voices.
  virtual void Update(float unscaledDelta) = 0;
};

}  // namespace eng
