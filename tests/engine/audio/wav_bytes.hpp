/*
 * Puts WAVE files together in memory, byte by byte. The chunk builders return a header with its
 * payload, and Riff joins the chunks in the order given behind a total size. Nothing checks that
 * the chunks fit together, so a test gets a malformed file by leaving out or swapping chunks or by
 * setting odd Format values.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Hand-built RIFF WAVE files for the audio tests, including broken ones.
namespace wav_bytes {

struct Format {
  int code = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  int channels = 1;
  int rate = 8000;
  int bits = 16;
  int blockAlign = -1;  // -1: the right one
  int subCode = 1;      // inside an extensible header
};

// Writes the low bytes of v, least significant first: Put(b, 0x1234, 2) appends 0x34, then 0x12.
// At most 4 bytes may be asked for, since shifting a 32-bit value by 32 or more is undefined.
inline void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters, so t must have that many; "fmt " needs its trailing space.
inline void Tag(std::vector<std::uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

inline std::vector<std::uint8_t> FmtChunk(const Format& f) {
  std::vector<std::uint8_t> c;
  bool ext = f.code == 0xFFFE;
  Tag(c, "fmt ");
  // Counts the bytes after this field: 16 for the plain fields, and 24 more for the extension.
  Put(c, ext ? 40 : 16, 4);
  Put(c, static_cast<std::uint32_t>(f.code), 2);
  Put(c, static_cast<std::uint32_t>(f.channels), 2);
  Put(c, static_cast<std::uint32_t>(f.rate), 4);
  // Mono at 16 bits gives 1 * 16 / 8 = 2. A blockAlign of 0 is written as given; only a negative
  // one is worked out.
  int align = f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8;
  Put(c, static_cast<std::uint32_t>(f.rate * align), 4);
  Put(c, static_cast<std::uint32_t>(align), 2);
  Put(c, static_cast<std::uint32_t>(f.bits), 2);
  if (ext) {
    // The extension's size without this field: 2 + 4 + 16 bytes.
    Put(c, 22, 2);
    Put(c, static_cast<std::uint32_t>(f.bits), 2);
    Put(c, 0, 4);
    Put(c, static_cast<std::uint32_t>(f.subCode), 2);
    for (int i = 0; i < 14; ++i) c.push_back(0);
  }
  return c;
}

inline std::vector<std::uint8_t> DataChunk(const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> c;
  Tag(c, "data");
  Put(c, static_cast<std::uint32_t>(payload.size()), 4);
  c.insert(c.end(), payload.begin(), payload.end());
  // Chunks start at even offsets. The pad byte is not in the size field: a payload of 3 bytes says
  // 3 and takes up 12 with its header.
  if (payload.size() % 2) c.push_back(0);
  return c;
}

inline std::vector<std::uint8_t> Riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
  std::vector<std::uint8_t> b;
  Tag(b, "RIFF");
  // Starts at 4 because the size covers the "WAVE" tag but not "RIFF" or the size field itself.
  std::size_t size = 4;
  for (auto& c : chunks) size += c.size();
  Put(b, static_cast<std::uint32_t>(size), 4);
  Tag(b, "WAVE");
  for (auto& c : chunks) b.insert(b.end(), c.begin(), c.end());
  return b;
}

/// A mono 16-bit file of `frames` samples, all `value`.
inline std::vector<std::uint8_t> Mono16(int rate, int frames, std::int16_t value = 1000) {
  std::vector<std::uint8_t> payload;
  for (int i = 0; i < frames; ++i) Put(payload, static_cast<std::uint16_t>(value), 2);
  Format f;
  f.rate = rate;
  return Riff({FmtChunk(f), DataChunk(payload)});
}

}  // namespace wav_bytes
