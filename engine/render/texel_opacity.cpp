/*
 * Tells whether a rectangle of texels is fully opaque, and which texels a textured quad may read.
 * Build fills a table of running counts, from which Opaque answers with four lookups whatever the
 * rectangle's size. SampledTexels needs no table; its result suits Opaque when both are given the
 * same image size.
 */
#include "engine/render/texel_opacity.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void TexelOpacity::Build(const RgbaImage& image) {
  // Reset first, so that an image refused below leaves built() false even after an earlier
  // success.
  width_ = height_ = 0;
  const std::size_t texels = static_cast<std::size_t>(std::max(0, image.width)) * std::max(0, image.height);
  if (texels == 0 || texels > kMaxTexels || image.pixels.size() < texels * 4) {
    sums_.clear();
    return;
  }
  width_ = image.width;
  height_ = image.height;
  const std::size_t stride = static_cast<std::size_t>(width_) + 1;
  // The extra row and column stay 0, so Opaque can look up an edge at 0 without a special case.
  sums_.assign(stride * (static_cast<std::size_t>(height_) + 1), 0);
  for (int y = 0; y < height_; ++y) {
    std::uint32_t row = 0;
    for (int x = 0; x < width_; ++x) {
      row += image.pixels[(static_cast<std::size_t>(y) * width_ + x) * 4 + 3] != 255 ? 1u : 0u;
      // The count so far in this row plus the total above it. In a 2 by 2 image where only the top
      // right texel is clear, both lower corners on the right hold 1.
      sums_[(y + 1) * stride + x + 1] = sums_[y * stride + x + 1] + row;
    }
  }
}

bool TexelOpacity::Opaque(TexelRect r) const {
  if (!built()) return false;
  r.x0 = std::clamp(r.x0, 0, width_);
  r.x1 = std::clamp(r.x1, 0, width_);
  r.y0 = std::clamp(r.y0, 0, height_);
  r.y1 = std::clamp(r.y1, 0, height_);
  // An empty rectangle would count zero clear texels and pass as opaque, so it is refused here.
  if (r.x0 >= r.x1 || r.y0 >= r.y1) return false;
  const std::size_t stride = static_cast<std::size_t>(width_) + 1;
  auto at = [&](int x, int y) { return sums_[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)]; };
  // The unsigned sum may wrap midway but ends at the exact count. For the bottom row of that 2 by
  // 2 image it is 1 - 0 - 1 + 0 = 0, so opaque.
  return at(r.x1, r.y1) - at(r.x0, r.y1) - at(r.x1, r.y0) + at(r.x0, r.y0) == 0;
}

TexelRect SampledTexels(std::span<const Vertex> quad, int width, int height, bool bilinear) {
  if (quad.empty() || width <= 0 || height <= 0) return {};
  float u0 = quad[0].uv.x, u1 = u0, v0 = quad[0].uv.y, v1 = v0;
  for (const Vertex& s : quad) {
    if (!std::isfinite(s.uv.x) || !std::isfinite(s.uv.y)) return {};
    u0 = std::min(u0, s.uv.x);
    u1 = std::max(u1, s.uv.x);
    v0 = std::min(v0, s.uv.y);
    v1 = std::max(v1, s.uv.y);
  }
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Clamped first: sampling clamps to the edge texels, and the floats stay in int range.
  auto texel = [](float at, float size, bool up) {
    at = std::clamp(at * size, -1.0f, size + 1.0f);
    return static_cast<int>(up ? std::ceil(at) : std::floor(at));
  };
  TexelRect r{texel(u0, w, false), texel(v0, h, false), texel(u1, w, true), texel(v1, h, true)};
  // A uv range of no width still reads a texel: 0.5 of 64 gives 32 to 32, widened to 33.
  if (r.x1 <= r.x0) r.x1 = r.x0 + 1;
  if (r.y1 <= r.y0) r.y1 = r.y0 + 1;
  if (bilinear) {
    --r.x0;
    --r.y0;
    ++r.x1;
    ++r.y1;
  }
  // The low edge is clamped first and the high one kept at least one past it, so the result is
  // never empty. Uvs wholly beyond 1 come down to the last column or row.
  r.x0 = std::clamp(r.x0, 0, width - 1);
  r.y0 = std::clamp(r.y0, 0, height - 1);
  r.x1 = std::clamp(r.x1, r.x0 + 1, width);
  r.y1 = std::clamp(r.y1, r.y0 + 1, height);
  return r;
}

}  // namespace eng
