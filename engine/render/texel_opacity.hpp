#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/quad_cover.hpp"
#include "engine/render/renderer.hpp"
#include "engine/serial/image_codec.hpp"

namespace eng {

/// Which rectangles of an image are wholly opaque, answered at once from a table of running
/// counts of the texels that are not.
class TexelOpacity {
 public:
  /// Images with more texels than this get no table (every rectangle then counts as not opaque).
  static constexpr std::size_t kMaxTexels = std::size_t{512} * 512;

  void Build(const RgbaImage& image);
  bool built() const { return width_ > 0; }
  /// Every texel of `rect` (clamped to the image) has full alpha; false without a table.
  bool Opaque(TexelRect rect) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> sums_;  // (width + 1) x (height + 1): clear texels above and left
};

/// The texels a quad's pixels may sample from a `width` x `height` texture: the box of its uvs
/// widened to whole texels, and by one more each way when sampling is bilinear, clamped as
/// sampling clamps. Empty when a uv is not a number.
TexelRect SampledTexels(std::span<const Vertex> quad, int width, int height, bool bilinear);

}  // namespace eng
