#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace eng {

/// Plays voices through SDL2_mixer: each voice gets its own mixer channel (more are allocated
/// when all are busy), with the channel volume as gain and stereo panning. Clips are converted
/// once to the device format and kept on the clip.
class SdlAudioBackend : public AudioBackend {
 public:
  /// Opens the default audio device. Check ok(); on failure `error()` says why and every call
  /// is harmless.
  explicit SdlAudioBackend(int frequency = 44100, int bufferSamples = 1024);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  bool ok() const { return open_; }
  const std::string& error() const { return error_; }
  /// The device's sample rate and channel count once open.
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

  VoiceId Start(std::shared_ptr<const SoundClip> clip, bool loop, float gain, float pan) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetMix(VoiceId voice, float gain, float pan) override;
  bool IsAlive(VoiceId voice) const override;
  float Position(VoiceId voice) const override;
  void Update(float unscaledDelta) override;

 private:
  struct Voice {
    int channel = -1;
    std::shared_ptr<const SoundClip> clip;
    std::shared_ptr<void> chunk;  // the converted clip, alive while the channel may read it
    bool loop = false;
    bool paused = false;
    bool channelLoops = false;  // the channel was started to repeat without end
    bool restartOnEnd = false;  // looping was turned on during a single pass
    float position = 0;
    float gain = 1, pan = 0;
    int volume = -1;  // last channel volume and panning sent, to skip repeats
    int left = -1, right = -1;
  };

  std::shared_ptr<void> ChunkFor(const SoundClip& clip);
  int FreeChannel();
  bool PlayOn(Voice& v, bool loop);
  void ApplyMix(Voice& v, float gain, float pan);

  bool open_ = false;
  bool ownsSubsystem_ = false;
  std::string error_;
  int frequency_ = 0;
  int channels_ = 0;
  std::uint16_t format_ = 0;
  std::uint64_t tag_ = 0;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<VoiceId> channelOwner_;  // per mixer channel, 0 when free
  VoiceId next_ = 1;
};

}  // namespace eng
