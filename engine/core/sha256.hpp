#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace eng {

/// SHA-256 (FIPS 180-4), for telling whether a file still holds the bytes that were written.
/// Feed it with Update in pieces of any size, then Finish once; Of does both.
class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();
  void Update(std::span<const std::uint8_t> bytes);
  /// The digest of everything fed so far; the hasher is spent afterwards.
  Digest Finish();

  static Digest Of(std::span<const std::uint8_t> bytes);
  /// 64 lower-case hex digits, as sha256sum prints them.
  static std::string Hex(const Digest& digest);

 private:
  void Block(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t totalBytes_ = 0;
};

}  // namespace eng
