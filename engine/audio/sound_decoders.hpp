#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/sound_clip.hpp"

namespace eng {

/// The outcome of decoding a sound file: a clip, or a readable reason it could not be read.
struct SoundDecodeResult {
  std::shared_ptr<SoundClip> clip;
  std::string error;
};

/// Decodes a RIFF WAVE file: PCM of 8, 16, 24 or 32 bits or 32-bit float, 1 to 8 channels
/// (plain or extensible format header). Every length is checked against the buffer.
SoundDecodeResult DecodeWav(std::span<const std::uint8_t> bytes, std::string_view name);
/// Decodes an Ogg Vorbis file (one logical stream) with stb_vorbis.
SoundDecodeResult DecodeOgg(std::span<const std::uint8_t> bytes, std::string_view name);
/// Picks the decoder by the file's signature ("RIFF" or "OggS").
SoundDecodeResult DecodeSound(std::span<const std::uint8_t> bytes, std::string_view name);

}  // namespace eng
