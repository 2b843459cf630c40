/*
 * Puts a cache and sanity limits between text code and a font rasterizer. Metrics and Kerning ask
 * the rasterizer once per character or pair, clamp the answer and keep it, in flat arrays for
 * codes below 128 and in maps for the rest.
 */
#include "engine/ui/font_face.hpp"

#include <algorithm>

namespace eng {
namespace {

std::uint32_t NextFaceId() {
  static std::uint32_t next = 0;
  return ++next;
}

// A broken font cannot push text arbitrarily far: every length stays within a few sizes.
GlyphMetrics Bounded(GlyphMetrics m, int size) {
  // At size 16 the limit is 80 pixels.
  const int limit = 4 * size + 16;
  m.advance = std::clamp(m.advance, 0, limit);
  m.minX = std::clamp(m.minX, -limit, limit);
  // Using minX as the lower bound keeps the box from turning inside out.
  m.maxX = std::clamp(m.maxX, m.minX, limit);
  m.minY = std::clamp(m.minY, -limit, limit);
  m.maxY = std::clamp(m.maxY, m.minY, limit);
  return m;
}

FontVerticalMetrics Bounded(FontVerticalMetrics m, int size) {
  const int limit = 4 * size + 16;
  m.ascent = std::clamp(m.ascent, 0, limit);
  m.descent = std::clamp(m.descent, 0, limit);
  // At least 1, so lines always advance.
  m.lineSkip = std::clamp(m.lineSkip, 1, limit);
  return m;
}

}  // namespace

// The rasterizer must not be null: its vertical metrics are read here, through the member because
// the parameter has been moved from.
FontFace::FontFace(std::string path, int pixelSize, std::unique_ptr<FontRasterizer> rasterizer)
    : path_(std::move(path)),
      pixelSize_(pixelSize),
      id_(NextFaceId()),
      rasterizer_(std::move(rasterizer)),
      vertical_(Bounded(rasterizer_->VerticalMetrics(), pixelSize)),
      asciiKerning_(std::size_t{128} * 128, kUnknownKerning) {}

const GlyphMetrics& FontFace::Metrics(char32_t code) {
  if (code < 128) {
    if (!asciiKnown_[code]) {
      ascii_[code] = Bounded(rasterizer_->Metrics(code), pixelSize_);
      asciiKnown_[code] = true;
    }
    return ascii_[code];
  }
  auto it = others_.find(code);
  if (it == others_.end()) it = others_.emplace(code, Bounded(rasterizer_->Metrics(code), pixelSize_)).first;
  return it->second;
}

int FontFace::Kerning(char32_t left, char32_t right) {
  if (left < 128 && right < 128) {
    // One row of 128 per left character: 'A' (65) before 'V' (86) is entry 8406.
    std::int16_t& k = asciiKerning_[left * 128 + right];
    if (k == kUnknownKerning) {
      const int v = std::clamp(rasterizer_->Kerning(left, right), -pixelSize_, pixelSize_);
      // The lower bound keeps INT16_MIN out of the stored values.
      k = static_cast<std::int16_t>(std::clamp(v, INT16_MIN + 1, INT16_MAX));  // sizes stay far inside
    }
    return k;
  }
  // Order matters in the key, as kerning of a pair differs from its reverse.
  const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
  auto it = kerning_.find(key);
  if (it == kerning_.end())
    it = kerning_.emplace(key, std::clamp(rasterizer_->Kerning(left, right), -pixelSize_, pixelSize_)).first;
  return it->second;
}

}  // namespace eng
