#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

/// A 16-bit PCM RIFF WAVE file of interleaved float samples (clamped to -1..1).
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int channels, int rate);

/// An Ogg Vorbis file (variable bit rate, `quality` -0.1..1) of interleaved float samples.
/// Empty with `error` set when the encoder refuses the format.
std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int channels, int rate, float quality,
                                    std::string& error);

}  // namespace synth
