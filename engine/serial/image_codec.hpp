#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace eng {

/// An RGBA image in memory, 8 bits a channel, rows top to bottom.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

/// Images larger than this on either side are refused, so a hostile file cannot make us
/// allocate without bound.
inline constexpr int kMaxImageSide = 8192;

/// Decodes PNG (or any format stb reads) into RGBA. Empty optional on malformed, truncated or
/// oversized input: an image wider or taller than `maxSide` (at most kMaxImageSide) is refused
/// from its header, before any pixel memory is allocated. Safe to call from any thread.
std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes, int maxSide = kMaxImageSide);
/// Encodes RGBA as PNG (lossless, alpha kept). Empty result when the image is empty,
/// inconsistent (pixels.size() != width * height * 4) or larger than kMaxImageSide.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);
/// Encodes RGBA as JPEG (alpha dropped), quality 1..100.
std::vector<std::uint8_t> EncodeJpeg(const RgbaImage& image, int quality = 90);

}  // namespace eng
