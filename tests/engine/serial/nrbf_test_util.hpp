/*
 * Supplies the serial tests with input bytes, either put together by chained appends to one
 * growing vector or loaded whole from disk. Each append returns the builder itself, so a stream
 * reads as one expression. Nothing checks that the records fit together, so a test can build
 * broken streams as well.
 */
#pragma once
// Helpers shared by the serial tests: a byte builder for hand-made MS-NRBF streams and file IO.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace nrbftest {

/// Builds a byte stream record by record.
struct Bytes {
  std::vector<std::uint8_t> b;
  Bytes& U8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Bytes& I32(std::int32_t v) {
    // The cast to unsigned makes the shifts plain bit moves, low byte first: -2 becomes FE FF FF
    // FF.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& F64(double d) {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof d);
    __builtin_memcpy(&bits, &d, sizeof d);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return *this;
  }
  Bytes& Str(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    // The length in bytes goes first, seven bits at a time, low group first, with 0x80 set while
    // more follow: 300 gives AC 02.
    while (n >= 0x80) {
      b.push_back(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    b.push_back(static_cast<std::uint8_t>(n));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
  Bytes& End() { return U8(11); }
};

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace nrbftest
