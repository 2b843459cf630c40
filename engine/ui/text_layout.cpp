#include "engine/ui/text_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scratch.hpp"
#include "engine/core/text_format.hpp"
#include "engine/ui/text_chars.hpp"

namespace eng {
namespace {

// Bounds that keep every pixel sum inside int: at most this many characters a text, and box
// sizes, offsets and line tops within this many pixels. Nothing real comes near either.
constexpr std::size_t kMaxItems = std::size_t{1} << 20;
constexpr double kMaxPixels = 1 << 28;
constexpr std::size_t kFewLines = 2;  // room every layout has from its first on

double Bounded(double v) { return std::clamp(std::isfinite(v) ? v : 0.0, -kMaxPixels, kMaxPixels); }
int ClampPixels(double v) { return static_cast<int>(Bounded(v)); }

struct Item {
  char32_t code;
  int face;
  int color;
  int advance;
  int kerning;  // with the item before, when on the same line
};

// Faces of the text, one per size used.
class FaceList {
 public:
  FaceList(const std::string& path, TextLayout& out, std::vector<int>& sizes) : path_(path), out_(out), sizes_(sizes) {
    sizes_.clear();
  }
  int Index(int size) {
    size = std::clamp(size, kMinFontSize, kMaxFontSize);
    for (std::size_t i = 0; i < sizes_.size(); ++i)
      if (sizes_[i] == size) return static_cast<int>(i);
    auto face = Fonts::Face(path_, size);
    if (!face) return -1;
    sizes_.push_back(size);
    out_.faces.push_back(std::move(face));
    return static_cast<int>(sizes_.size()) - 1;
  }

 private:
  const std::string& path_;
  TextLayout& out_;
  std::vector<int>& sizes_;
};

// CJK fonts rarely kern ideographs, and asking would fill the kerning memo with every pair.
bool MayKern(char32_t a, char32_t b) {
  return !IsCjkChar(a) && !IsCjkChar(b) && !IsBreakingSpace(a) && !IsBreakingSpace(b) && a != U'\n' && b != U'\n';
}

bool ReadItems(std::span<const TextSpan> spans, const TextStyle& style, FaceList& faces, TextLayout& out,
               std::vector<Item>& items, std::u32string& codes) {
  for (const TextSpan& span : spans) {
    const int face = faces.Index(span.size > 0 ? span.size : style.fontSize);
    if (face < 0) return false;
    int color = -1;
    if (span.hasColor) {
      if (out.colors.empty() || !(out.colors.back() == span.color)) out.colors.push_back(span.color);
      color = static_cast<int>(out.colors.size()) - 1;
    }
    FontFace& f = *out.faces[static_cast<std::size_t>(face)];
    codes.clear();
    AppendUtf32(span.text, codes);
    for (std::size_t i = 0; i < codes.size() && items.size() < kMaxItems; ++i) {
      char32_t c = codes[i];
      if (c == U'\r') {
        if (i + 1 < codes.size() && codes[i + 1] == U'\n') continue;
        c = U'\n';
      }
      if (c == U'\t') c = U' ';              // fonts draw a tab as a missing-glyph box
      if (c < 0x20 && c != U'\n') continue;  // other control characters take no room
      Item item{c, face, color, c == U'\n' ? 0 : f.Metrics(c).advance, 0};
      if (!items.empty() && items.back().face == face && MayKern(items.back().code, c))
        item.kerning = f.Kerning(items.back().code, c);
      items.push_back(item);
    }
  }
  return true;
}

struct LineRange {
  std::size_t begin, end;  // items of the line, without its line break
  std::size_t next;        // first item of the next line; past the end when this is the last
};

// Greedy breaking: the longest prefix that fits, ended at the last break opportunity that leaves
// ink on the line, else inside the word; a line always takes at least one item.
LineRange NextLine(const std::vector<Item>& items, std::size_t start, bool wrap, float width) {
  const std::size_t n = items.size();
  int x = 0;
  std::size_t breakAt = 0;  // 0: no opportunity yet (start itself never is one)
  bool inkBeforeBreak = false, ink = false;
  for (std::size_t i = start; i < n; ++i) {
    const Item& it = items[i];
    if (it.code == U'\n') return {start, i, i + 1};
    if (i > start && CanBreakBetween(items[i - 1].code, it.code)) {
      breakAt = i;
      inkBeforeBreak = ink;
    }
    if (IsBreakingSpace(it.code)) {
      x += it.advance;  // spaces hang past the edge
      continue;
    }
    const int next = x + (i > start ? it.kerning : 0) + it.advance;
    if (wrap && i > start && static_cast<float>(next) > width + 0.001f) {
      if (breakAt > start && inkBeforeBreak) return {start, breakAt, breakAt};
      return {start, i, i};
    }
    x = next;
    ink = true;
  }
  return {start, n, n + 1};
}

void PlaceLine(const std::vector<Item>& items, const LineRange& range, int top, TextLayout& out) {
  TextLine line;
  line.firstGlyph = static_cast<int>(out.glyphs.size());
  line.top = top;
  // An empty line takes the size of the line break that makes it.
  std::size_t sizeFrom = range.begin, sizeTo = range.end;
  if (sizeFrom == sizeTo) {
    if (range.end < items.size())
      sizeTo = range.end + 1;
    else if (range.begin > 0)
      sizeFrom = range.begin - 1;
  }
  int ascent = 0, lineSkip = 0;
  for (std::size_t i = sizeFrom; i < sizeTo; ++i) {
    const FontVerticalMetrics& m = out.faces[static_cast<std::size_t>(items[i].face)]->VerticalMetrics();
    ascent = std::max(ascent, m.ascent);
    lineSkip = std::max(lineSkip, m.lineSkip);
  }
  if (sizeFrom == sizeTo) {
    const FontVerticalMetrics& m = out.faces.front()->VerticalMetrics();
    ascent = m.ascent;
    lineSkip = m.lineSkip;
  }
  line.height = lineSkip;
  std::size_t contentEnd = range.end;  // trailing spaces are left out
  while (contentEnd > range.begin && IsBreakingSpace(items[contentEnd - 1].code)) --contentEnd;
  int pen = 0;
  for (std::size_t i = range.begin; i < contentEnd; ++i) {
    const Item& it = items[i];
    if (i > range.begin) pen += it.kerning;
    out.glyphs.push_back(PlacedGlyph{it.code, it.face, it.color, pen, top + ascent});
    pen += it.advance;
  }
  line.width = pen;
  line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
  out.lines.push_back(line);
}

void Align(TextAlign align, Vec2 box, TextLayout& out) {
  int a = static_cast<int>(align);
  if (a > static_cast<int>(TextAlign::BottomRight)) a = 0;  // a value from data past the last
  const int column = a % 3, row = a / 3;                    // the alignments run left to right, top to bottom
  const double h = column * 0.5, v = row * 0.5;
  const int dy = ClampPixels(std::floor((Bounded(box.y) - out.height) * v));
  for (TextLine& line : out.lines) {
    const int dx = ClampPixels(std::floor((Bounded(box.x) - line.width) * h));
    line.x = dx;
    line.top += dy;
    for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
      out.glyphs[static_cast<std::size_t>(g)].x += dx;
      out.glyphs[static_cast<std::size_t>(g)].baseline += dy;
    }
  }
}

}  // namespace

TextLayout LayoutText(std::span<const TextSpan> spans, const TextStyle& style, Vec2 boxSize) {
  TextLayout out;
  LayoutText(spans, style, boxSize, out);
  return out;
}

void LayoutText(std::span<const TextSpan> spans, const TextStyle& style, Vec2 boxSize, TextLayout& out) {
  out.faces.clear();
  out.colors.clear();
  out.glyphs.clear();
  out.lines.clear();
  out.width = out.height = 0;
  out.fontMissing = false;
  // Labels lay out again whenever their text changes (a clock, a cooldown): scratch that keeps
  // its capacity, as layout is main-thread only and never nested.
  static std::vector<int> sizes;
  static std::vector<Item> items;
  static std::u32string codes;
  items.clear();
  FaceList faces(style.font, out, sizes);
  if (faces.Index(style.fontSize) < 0 || !ReadItems(spans, style, faces, out, items, codes)) {
    out.faces.clear();
    out.colors.clear();
    out.glyphs.clear();
    out.lines.clear();
    out.fontMissing = true;
    return;
  }
  if (items.empty()) return;
  // A label keeps its layout and lays it out again at each change of its text.
  KeepRoom(out.glyphs, std::max(items.size(), kShortTextGlyphs));
  KeepRoom(out.lines, kFewLines);

  const float spacing = std::isfinite(style.lineSpacing) ? std::max(0.0f, style.lineSpacing) : 1.0f;
  const float width = static_cast<float>(Bounded(boxSize.x));
  int top = 0;
  for (std::size_t start = 0; start <= items.size();) {
    const LineRange range = NextLine(items, start, style.wrap, width);
    if (!out.lines.empty()) {
      const TextLine& last = out.lines.back();
      top = ClampPixels(last.top + std::round(last.height * static_cast<double>(spacing)));
    }
    PlaceLine(items, range, top, out);
    out.width = std::max(out.width, out.lines.back().width);
    start = range.next;
  }
  out.height = out.lines.back().top + out.lines.back().height;
  Align(style.align, boxSize, out);
}

}  // namespace eng
