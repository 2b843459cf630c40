/*
 * Turns WAVE or Ogg Vorbis bytes held in memory into a clip of interleaved signed 16-bit samples.
 * DecodeSound looks at the first four bytes and hands over to one format's decoder, which tests
 * the signature again because it can also be called directly. Bad input comes back as a null clip
 * with a reason, so callers must test the clip before using it. Nothing is remembered between
 * calls.
 */
#include "engine/audio/sound_decoders.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

// The decoder's declarations only; its implementation is compiled in stb_vorbis_impl.cpp.
#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace eng {
namespace {

constexpr int kMaxRate = 384000;

// Assembles the value byte by byte, so host byte order and alignment do not matter; the caller
// must have four bytes available. Hex bytes 44 AC 00 00 give 44100.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

SoundDecodeResult Fail(std::string why) { return {nullptr, std::move(why)}; }

// NaN is handled first because the clamp would let it through. Scaling by 32767 on both sides maps
// -1 to -32767 and 1 to 32767, and the clamp keeps louder input within 16 bits.
std::int16_t FromFloat(float f) {
  if (!(f == f)) return 0;  // NaN
  f = std::clamp(f, -1.0f, 1.0f);
  return static_cast<std::int16_t>(std::lround(f * 32767.0f));
}

struct WavFormat {
  int code = 0;  // 1 PCM, 3 IEEE float
  int channels = 0;
  int rate = 0;
  int blockAlign = 0;
  int bits = 0;
};

}  // namespace

SoundDecodeResult DecodeWav(std::span<const std::uint8_t> bytes, std::string_view name) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return Fail("not a RIFF WAVE file");
  // The two chunks are accepted in either order, so checks that need both wait until the walk
  // ends; a repeated chunk replaces the earlier one.
  std::optional<WavFormat> format;
  std::span<const std::uint8_t> data;
  bool hasData = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* head = bytes.data() + at;
    std::uint32_t size = U32(head + 4);
    std::size_t body = at + 8;
    // The loop condition keeps body within the buffer, so this subtraction cannot wrap, while
    // adding size to body could where size_t is 32 bits.
    if (size > bytes.size() - body) return Fail("a chunk runs past the end of the file");
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (size < 16) return Fail("the format chunk is too short");
      const std::uint8_t* f = bytes.data() + body;
      WavFormat w;
      w.code = U16(f);
      w.channels = U16(f + 2);
      std::uint32_t rate = U32(f + 4);
      w.blockAlign = U16(f + 12);
      w.bits = U16(f + 14);
      if (w.code == 0xFFFE) {
        if (size < 40) return Fail("the extensible format chunk is too short");
        w.code = U16(f + 24);  // the sub-format GUID starts with the plain format code
      }
      // Checked while still unsigned, since the largest 32-bit values would not fit the int it is
      // stored in.
      if (rate == 0 || rate > kMaxRate) return Fail("unsupported sample rate " + std::to_string(rate));
      w.rate = static_cast<int>(rate);
      format = w;
    } else if (std::memcmp(head, "data", 4) == 0) {
      data = bytes.subspan(body, size);
      hasData = true;
    }
    // Chunks are padded to an even length; the pad may be missing after the last one.
    at = body + size + (size & 1u);
  }
  if (!format) return Fail("no format chunk");
  if (!hasData) return Fail("no data chunk");
  const WavFormat& w = *format;
  if (w.channels < 1 || w.channels > 8) return Fail("unsupported channel count " + std::to_string(w.channels));
  bool pcm = w.code == 1 && (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32);
  bool flt = w.code == 3 && w.bits == 32;
  if (!pcm && !flt)
    return Fail("unsupported encoding (format " + std::to_string(w.code) + ", " + std::to_string(w.bits) + " bits)");
  int bytesPerSample = w.bits / 8;
  // From here a frame is exactly its samples with no padding, which the fixed step of the read
  // loop relies on.
  if (w.blockAlign != bytesPerSample * w.channels) return Fail("the block alignment does not match the format");

  std::size_t count = data.size() / static_cast<std::size_t>(bytesPerSample);
  // Drops the samples of an unfinished last frame: 10 data bytes of 16-bit stereo make 5 samples,
  // cut to 4.
  count -= count % static_cast<std::size_t>(w.channels);
  std::vector<std::int16_t> samples(count);
  const std::uint8_t* p = data.data();
  for (std::size_t i = 0; i < count; ++i, p += bytesPerSample) {
    std::int16_t s = 0;
    if (flt) {
      std::uint32_t raw = U32(p);
      float f;
      std::memcpy(&f, &raw, sizeof f);
      s = FromFloat(f);
    } else if (w.bits == 8) {
      // 8-bit WAVE samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768 and
      // 255 becomes 32512.
      s = static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
    } else {
      // Keep the top 16 bits of little-endian signed samples.
      s = static_cast<std::int16_t>(U16(p + bytesPerSample - 2));
    }
    samples[i] = s;
  }
  return {std::make_shared<SoundClip>(std::string(name), w.channels, w.rate, std::move(samples)), {}};
}

SoundDecodeResult DecodeOgg(std::span<const std::uint8_t> bytes, std::string_view name) {
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return Fail("not an Ogg file");
  // The decoder takes its length as an int, so a larger size must be refused before the cast.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Fail("the file is too large");
  int channels = 0, rate = 0;
  short* out = nullptr;
  int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &out);
  // The decoder allocates with malloc; give it back on every path.
  std::unique_ptr<short, decltype(&std::free)> owned(out, &std::free);
  if (frames < 0 || !out) return Fail("the Vorbis stream cannot be decoded");
  if (channels < 1 || channels > 8) return Fail("unsupported channel count " + std::to_string(channels));
  if (rate <= 0 || rate > kMaxRate) return Fail("unsupported sample rate " + std::to_string(rate));
  // Both factors are widened first so the product is not computed in int.
  std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  std::vector<std::int16_t> samples(out, out + count);
  return {std::make_shared<SoundClip>(std::string(name), channels, rate, std::move(samples)), {}};
}

SoundDecodeResult DecodeSound(std::span<const std::uint8_t> bytes, std::string_view name) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, name);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, name);
  return Fail("neither an Ogg Vorbis nor a WAVE file");
}

}  // namespace eng
