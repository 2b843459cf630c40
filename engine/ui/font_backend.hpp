#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.hpp"

namespace eng {

/// Heights of one font at one size, in whole pixels.
struct FontVerticalMetrics {
  int ascent = 0;    // baseline to the top of the tallest glyphs
  int descent = 0;   // baseline to the bottom of the deepest glyphs, positive downwards
  int lineSkip = 0;  // baseline to baseline of two lines
};

/// Where one glyph's ink sits, in pixels from the pen position on the baseline (y up), and how
/// far the pen moves after it.
struct GlyphMetrics {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  int advance = 0;
};

/// One glyph's coverage: `width` x `height` bytes of alpha, rows top to bottom. Its top left
/// pixel lies `left` pixels right of the pen and `top` pixels above the baseline.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;
  std::vector<std::uint8_t> alpha;
};

/// One font file opened at one pixel size. Main thread only. A rasterizer keeps alive what it
/// needs (its library, the font's bytes), so it may outlive the backend that opened it.
class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;
  virtual FontVerticalMetrics VerticalMetrics() const = 0;
  /// Metrics of `code`; a character the font lacks gets the font's missing-glyph box.
  virtual GlyphMetrics Metrics(char32_t code) = 0;
  /// Extra advance between two characters, from the font's kerning table; 0 without one.
  virtual int Kerning(char32_t left, char32_t right) = 0;
  /// The glyph's coverage; false when it cannot be drawn. Blank glyphs give an empty bitmap.
  virtual bool Rasterise(char32_t code, GlyphBitmap& out) = 0;
};

/// Opens fonts by resource path: SdlFontBackend (SDL2_ttf, windowed and headless runs alike),
/// NullFontBackend (fixed metrics, for tests). Only app/ and tests choose one (Fonts::SetBackend).
class FontBackend {
 public:
  virtual ~FontBackend() = default;
  /// Opens the font at `path` (a resource path such as "Fonts/wqy-microhei") at `pixelSize`
  /// (1 to kMaxFontSize). The error says why it could not.
  virtual Result<std::unique_ptr<FontRasterizer>> Open(std::string_view path, int pixelSize) = 0;
};

}  // namespace eng
