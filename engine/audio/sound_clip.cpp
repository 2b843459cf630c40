/*
 * Holds decoded samples under a whole-frames rule and connects the asset store to the decoders:
 * file bytes go through DecodeSound and come out as a clip or null.
 */
#include "engine/audio/sound_clip.hpp"

#include "engine/assets/assets.hpp"
#include "engine/assets/resource_path.hpp"
#include "engine/audio/sound_decoders.hpp"
#include "engine/core/log.hpp"

namespace eng {

SoundClip::SoundClip(std::string clipName, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name(std::move(clipName)) {
  // Returning early leaves the channel count and rate at zero, so frames() and length() report an
  // empty clip; the name is still set.
  if (channels < 1 || channels > 8 || sampleRate <= 0) return;
  channels_ = channels;
  sampleRate_ = sampleRate;
  samples_ = std::move(samples);
  // A trailing partial frame cannot be played; drop it so frames() * channels == size.
  samples_.resize(frames() * static_cast<std::size_t>(channels_));
}

float SoundClip::length() const {
  if (sampleRate_ <= 0) return 0;
  // Dividing in double keeps the frame count of a long clip exact until the final rounding; 22050
  // frames at 44100 give 0.5.
  return static_cast<float>(static_cast<double>(frames()) / sampleRate_);
}

void RegisterSoundClipAssetType() {
  Assets::RegisterType(typeid(SoundClip),
                       {{".ogg", ".wav"}, [](const std::filesystem::path& file, std::string_view path) {
                          auto bytes = ReadFileBytes(file);
                          // A file that cannot be read gives null with no log entry from here.
                          if (!bytes) return std::shared_ptr<void>();
                          auto result = DecodeSound(*bytes, ResourceName(path));
                          if (!result.clip) {
                            LogError("SoundClip: cannot decode \"" + std::string(path) + "\": " + result.error);
                            return std::shared_ptr<void>();
                          }
                          return std::static_pointer_cast<void>(result.clip);
                        }});
}

}  // namespace eng
