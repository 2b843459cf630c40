#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A decoded sound: interleaved signed 16-bit samples. Loaded by the resource store from
/// ".ogg" or ".wav" files ("Audio/Effects/金币掉落"); `name` is the file name without extension.
/// Immutable once loaded, so any number of sources may play it at once.
class SoundClip {
 public:
  SoundClip() = default;
  /// A clip over `samples` (interleaved, `channels` per frame). Channels must be 1 to 8 and the
  /// rate positive; otherwise the clip is empty.
  SoundClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

  std::string name;

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  /// Sample frames (one sample per channel each).
  std::size_t frames() const { return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
  /// Length in seconds.
  float length() const;
  const std::vector<std::int16_t>& samples() const { return samples_; }
  bool IsEmpty() const { return frames() == 0; }

  /// Backend-owned conversion of the samples for its device, tagged with the device format it
  /// was made for; a backend rebuilds it when the tag differs.
  mutable std::shared_ptr<void> backendData;
  mutable std::uint64_t backendTag = 0;

 private:
  int channels_ = 0;
  int sampleRate_ = 0;
  std::vector<std::int16_t> samples_;
};

/// Teaches the resource store to load SoundClip assets (".ogg" first, then ".wav"). A file that
/// cannot be decoded is logged and loads as null.
void RegisterSoundClipAssetType();

}  // namespace eng
