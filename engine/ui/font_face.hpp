#pragma once
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/font_backend.hpp"

namespace eng {

/// Font sizes a label may ask for, in pixels; others are clamped into this range.
inline constexpr int kMinFontSize = 1;
inline constexpr int kMaxFontSize = 300;

/// A font at one pixel size, shared by every label that uses it (see Fonts::Face). Metrics and
/// kerning are asked of the rasterizer once per character and remembered. Main thread only.
class FontFace {
 public:
  FontFace(std::string path, int pixelSize, std::unique_ptr<FontRasterizer> rasterizer);

  const std::string& path() const { return path_; }
  int pixelSize() const { return pixelSize_; }
  /// Unique for the run and never reused, so caches can key on it.
  std::uint32_t id() const { return id_; }

  const FontVerticalMetrics& VerticalMetrics() const { return vertical_; }
  const GlyphMetrics& Metrics(char32_t code);
  int Kerning(char32_t left, char32_t right);
  bool Rasterise(char32_t code, GlyphBitmap& out) { return rasterizer_->Rasterise(code, out); }

 private:
  std::string path_;
  int pixelSize_;
  std::uint32_t id_;
  std::unique_ptr<FontRasterizer> rasterizer_;
  FontVerticalMetrics vertical_;
  // ASCII is looked up in a flat table: numbers and Latin text dominate label updates.
  std::array<GlyphMetrics, 128> ascii_{};
  std::array<bool, 128> asciiKnown_{};
  std::unordered_map<char32_t, GlyphMetrics> others_;
  // Kerning of ASCII pairs, made with the face (a pair first met while a number counts up would
  // otherwise grow a map mid-step); kUnknownKerning until asked. Other pairs go in the map.
  static constexpr std::int16_t kUnknownKerning = INT16_MIN;
  std::vector<std::int16_t> asciiKerning_;
  std::unordered_map<std::uint64_t, int> kerning_;
};

}  // namespace eng
