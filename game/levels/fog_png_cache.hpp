#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/serial/dotnet_collections.hpp"

/// The PNG images of the fog-of-war textures, kept from one slot save to the next so that a
/// texture whose pixels did not change is not encoded again (encoding is the costly part of a
/// save's main-thread work). Keyed by map name; main thread only.
class FogPngCache {
 public:
  /// The PNG of `texture`, encoded now only when its size or pixels differ from the last
  /// encoding under `name`. Empty when the texture cannot be encoded (logged).
  static const std::vector<std::uint8_t>& Encode(const std::string& name, const eng::Texture& texture);
  /// Drops every kept image (a new stage, a reset).
  static void Clear();
  /// Encodings made since the last Clear, for tests.
  static inline int encodeCount = 0;

  /// Decodes one saved map: the decoded size wins over `size` (the map view's record) and is
  /// bounded by kMaxFogSide; null (logged) when `png` does not decode. Filtered bilinearly,
  /// edges clamped.
  static std::shared_ptr<eng::Texture> Decode(const std::string& name, std::span<const std::uint8_t> png, int width,
                                              int height);
  static constexpr int kMaxFogSide = 4096;

 private:
  struct Entry {
    eng::RgbaImage pixels;  // what `png` was made from
    std::vector<std::uint8_t> png;
  };
  static inline eng::Dictionary<std::string, Entry> entries_;
};
