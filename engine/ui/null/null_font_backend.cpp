/*
 * Computes every metric from the pixel size and a test of the character, so opening ignores the
 * path and reads nothing. The bitmap is sized from the same metrics that layout receives, which
 * keeps the two in step.
 */
#include "engine/ui/null/null_font_backend.hpp"

#include <algorithm>

#include "engine/ui/text_chars.hpp"

namespace eng {
namespace {

class NullRasterizer : public FontRasterizer {
 public:
  // Integer rounding: size 16 gives (64 + 2) / 5 = 13, leaving 3 for the descent.
  explicit NullRasterizer(int size) : size_(size), ascent_((size * 4 + 2) / 5) {}

  FontVerticalMetrics VerticalMetrics() const override { return {ascent_, size_ - ascent_, size_}; }

  GlyphMetrics Metrics(char32_t code) override {
    GlyphMetrics m;
    m.advance = IsCjkChar(code) ? size_ : (size_ + 1) / 2;
    if (!IsBlank(code)) {
      // With an advance of 1 both edges become 1, so the box has zero width, not a negative one
      // that would break the bitmap's size.
      m.minX = std::min(1, m.advance);
      m.maxX = std::max(m.minX, m.advance - 1);
      m.maxY = ascent_;
    }
    return m;
  }

  int Kerning(char32_t, char32_t) override { return 0; }

  bool Rasterise(char32_t code, GlyphBitmap& out) override {
    const GlyphMetrics m = Metrics(code);
    out.width = m.maxX - m.minX;
    out.height = m.maxY - m.minY;
    out.left = m.minX;
    out.top = m.maxY;
    out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 255);
    return true;
  }

 private:
  static bool IsBlank(char32_t c) { return IsBreakingSpace(c) || c == U'\u3000' || c == U'\n' || c == U'\r'; }
  int size_;
  int ascent_;
};

}  // namespace

Result<std::unique_ptr<FontRasterizer>> NullFontBackend::Open(std::string_view, int pixelSize) {
  return std::unique_ptr<FontRasterizer>(std::make_unique<NullRasterizer>(std::max(1, pixelSize)));
}

}  // namespace eng
