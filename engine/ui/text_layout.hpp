#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/font_face.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/rich_text.hpp"

namespace eng {

/// Where text sits in its box: vertical then horizontal.
enum class TextAlign : std::uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// How a block of text is set. Sizes in pixels.
struct TextStyle {
  std::string font{kDefaultFontPath};
  int fontSize = 24;
  /// Baseline-to-baseline distance in multiples of the font's line skip; negatives count as 0.
  float lineSpacing = 1;
  TextAlign align = TextAlign::TopLeft;
  /// Breaks lines at the box width: at spaces, and between CJK characters and next to them.
  bool wrap = true;
  bool operator==(const TextStyle&) const = default;
};

/// One glyph placed in the box, in whole pixels from the box's top left, y down.
struct PlacedGlyph {
  char32_t code = 0;
  int face = 0;    // index into TextLayout::faces
  int color = -1;  // index into TextLayout::colors; -1 is the label's colour
  int x = 0;       // pen position
  int baseline = 0;
};

struct TextLine {
  int firstGlyph = 0, glyphCount = 0;
  int x = 0, top = 0;  // from the box's top left
  int width = 0;       // without trailing spaces
  int height = 0;      // the line skip of its largest font
};

/// Text broken into lines and placed in a box. Every character is placed but line breaks and
/// the spaces that end a line. Holds its faces, so it stays drawable after the backend changes.
struct TextLayout {
  std::vector<std::shared_ptr<FontFace>> faces;
  std::vector<Color> colors;
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  /// Widest line and total height: the text's preferred size. The height is every line's skip
  /// times the line spacing, except the last line, which counts its full skip; no text is 0.
  int width = 0, height = 0;
  /// A font could not be opened; the text has no glyphs.
  bool fontMissing = false;
};

/// Glyphs a kept layout, and a label's mesh, have room for from the first text on: a number
/// or counter gaining a digit then takes no memory.
inline constexpr std::size_t kShortTextGlyphs = 16;

/// Sets `spans` in a box of `boxSize` pixels: wrapped at its width when the style wraps, then
/// aligned in it. Text may overflow the box. Span sizes are clamped to the font size range.
/// Line ends: "\n", "\r\n" and "\r".
TextLayout LayoutText(std::span<const TextSpan> spans, const TextStyle& style, Vec2 boxSize);
/// The same into `out`, whose lists keep their capacity.
void LayoutText(std::span<const TextSpan> spans, const TextStyle& style, Vec2 boxSize, TextLayout& out);

}  // namespace eng
