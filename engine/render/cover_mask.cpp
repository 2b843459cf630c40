/*
 * Keeps one bit per pixel of the frame for what opaque rectangles fill, and lists what is left to
 * draw. Reset comes first, since an unsized mask has no pixels; AddOpaque then sets bits, Touched
 * turns a draw's box into a pixel rectangle, and Covers and Uncovered test such a rectangle
 * against the bits. Rounding leans towards drawing too much: AddOpaque shrinks its box and Touched
 * grows it. Uncovered works in scratch vectors kept between calls, so calls on one mask must not
 * overlap even though it is const.
 */
#include "engine/render/cover_mask.hpp"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// How far inside a rectangle's edge a pixel centre must lie to count as filled, and how far
// outside a draw's box one may still be touched: well past a rasteriser's snapping of vertices.
constexpr float kMargin = 1.0f / 16.0f;

// The pixel columns [lo, hi) whose centres (p + 0.5) lie in [a, b], clamped to [0, size].
void Span(float a, float b, int size, int& lo, int& hi) {
  const float s = static_cast<float>(size);
  // For a = 2.3 and b = 5.6, lo is ceil(1.8) = 2 and hi is floor(5.1) + 1 = 6: columns 2 to 5,
  // with centres 2.5 to 5.5. Clamping comes before the cast because converting a float too large
  // for an int is undefined.
  lo = static_cast<int>(std::clamp(std::ceil(a - 0.5f), 0.0f, s));
  hi = static_cast<int>(std::clamp(std::floor(b - 0.5f) + 1.0f, 0.0f, s));
  if (hi < lo) hi = lo;
}

bool Ordered(const ScreenBox& b) { return b.x0 <= b.x1 && b.y0 <= b.y1; }  // false with a NaN

void Clip(const std::optional<ClipRect>& clip, int& x0, int& x1, int& y0, int& y1) {
  if (!clip) return;
  x0 = std::max(x0, clip->x);
  y0 = std::max(y0, clip->y);
  x1 = std::min(x1, clip->x + std::max(0, clip->w));
  y1 = std::min(y1, clip->y + std::max(0, clip->h));
}

}  // namespace

void CoverMask::Reset(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Each row starts on a fresh word: 100 pixels take 2 words, and the last 28 bits go unused.
  words_ = (static_cast<std::size_t>(width_) + 63) / 64;
  bits_.assign(words_ * static_cast<std::size_t>(height_), 0);
}

void CoverMask::AddOpaque(const ScreenBox& box, const std::optional<ClipRect>& clip) {
  // A box with a NaN or swapped edges covers nothing here, while Touched takes it as the whole
  // frame; both choices keep a draw from being dropped wrongly.
  if (!Ordered(box)) return;
  int x0, x1, y0, y1;
  Span(box.x0 + kMargin, box.x1 - kMargin, width_, x0, x1);
  Span(box.y0 + kMargin, box.y1 - kMargin, height_, y0, y1);
  Clip(clip, x0, x1, y0, y1);
  // Must come before the masks, which need a last pixel x1 - 1 that is not negative.
  if (x0 >= x1) return;
  const std::size_t w0 = static_cast<std::size_t>(x0) / 64, w1 = static_cast<std::size_t>(x1 - 1) / 64;
  // Bit n of a word is its nth pixel from the left. For x0 = 70 and x1 = 130 the words are 1 and
  // 2; first keeps bits 6 to 63 and last keeps bits 0 and 1.
  const std::uint64_t first = ~std::uint64_t{0} << (x0 % 64);
  const std::uint64_t last = ~std::uint64_t{0} >> (63 - (x1 - 1) % 64);
  for (int y = y0; y < y1; ++y) {
    std::uint64_t* row = &bits_[static_cast<std::size_t>(y) * words_];
    if (w0 == w1) {
      row[w0] |= first & last;
      continue;
    }
    row[w0] |= first;
    for (std::size_t w = w0 + 1; w < w1; ++w) row[w] = ~std::uint64_t{0};
    row[w1] |= last;
  }
}

bool CoverMask::Touched(const ScreenBox& box, const std::optional<ClipRect>& clip, ClipRect& pixels) const {
  int x0 = 0, x1 = width_, y0 = 0, y1 = height_;
  if (Ordered(box)) {
    Span(box.x0 - kMargin, box.x1 + kMargin, width_, x0, x1);
    Span(box.y0 - kMargin, box.y1 + kMargin, height_, y0, y1);
  }
  Clip(clip, x0, x1, y0, y1);
  if (x0 >= x1 || y0 >= y1) return false;
  pixels = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Tests pixels [x0, x1) of one row with the same masks as AddOpaque. The span must not be empty
// and must lie within the row.
bool CoverMask::Full(const std::uint64_t* row, int x0, int x1) {
  const std::size_t w0 = static_cast<std::size_t>(x0) / 64, w1 = static_cast<std::size_t>(x1 - 1) / 64;
  const std::uint64_t first = ~std::uint64_t{0} << (x0 % 64);
  const std::uint64_t last = ~std::uint64_t{0} >> (63 - (x1 - 1) % 64);
  if (w0 == w1) return (row[w0] & first & last) == (first & last);
  if ((row[w0] & first) != first || (row[w1] & last) != last) return false;
  for (std::size_t w = w0 + 1; w < w1; ++w)
    if (row[w] != ~std::uint64_t{0}) return false;
  return true;
}

bool CoverMask::Covers(const ClipRect& p) const {
  if (p.w <= 0 || p.h <= 0) return true;
  // No bits exist outside the frame, so a rectangle reaching past it cannot count as covered.
  if (p.x < 0 || p.y < 0 || p.x + p.w > width_ || p.y + p.h > height_) return false;
  for (int y = p.y; y < p.y + p.h; ++y)
    if (!Full(&bits_[static_cast<std::size_t>(y) * words_], p.x, p.x + p.w)) return false;
  return true;
}

void CoverMask::Uncovered(const ClipRect& area, int cell, std::vector<ClipRect>& out) const {
  const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
  const int x1 = std::min(area.x + area.w, width_), y1 = std::min(area.y + area.h, height_);
  if (x0 >= x1 || y0 >= y1) return;
  const ClipRect p{x0, y0, x1 - x0, y1 - y0};
  cell = std::max(1, cell);
  open_.clear();
  rows_.resize(words_);
  // Bands follow the frame's grid, not the area's edge: with cells of 16 and p.y = 20 the first
  // band starts at 16, and ya trims it to 20.
  for (int cy = p.y - p.y % cell; cy < y1; cy += cell) {
    const int ya = std::max(cy, p.y), yb = std::min(cy + cell, y1);
    std::copy_n(&bits_[static_cast<std::size_t>(ya) * words_], words_, rows_.begin());
    // A bit survives only if its pixel is covered in every row of the band, so one look at rows_
    // answers for the cell's full height.
    for (int y = ya + 1; y < yb; ++y)
      for (std::size_t w = 0; w < words_; ++w) rows_[w] &= bits_[static_cast<std::size_t>(y) * words_ + w];
    next_.clear();
    std::size_t above = 0;
    for (int cx = p.x - p.x % cell; cx < x1;) {
      // A run of cells with something left to draw.
      int end = cx;
      while (end < x1 && !Full(rows_.data(), std::max(end, p.x), std::min(end + cell, x1))) end += cell;
      if (end == cx) {
        cx += cell;
        continue;
      }
      // Runs and open_ both go from left to right, so the single index `above` walks them
      // together; an open rectangle starting left of this run has ended and is put out.
      const int ra = std::max(cx, p.x), rb = std::min(end, x1);
      while (above < open_.size() && open_[above].x < ra) out.push_back(open_[above++]);
      // Only a run with the same left edge and width can extend the rectangle above it, or the
      // result would no longer be a rectangle.
      if (above < open_.size() && open_[above].x == ra && open_[above].w == rb - ra) {
        ClipRect grown = open_[above++];
        grown.h = yb - grown.y;
        next_.push_back(grown);
      } else {
        next_.push_back({ra, ya, rb - ra, yb - ya});
      }
      cx = end;
    }
    while (above < open_.size()) out.push_back(open_[above++]);
    // This band's runs become the ones the next band may extend; swapping keeps the storage of
    // both vectors.
    open_.swap(next_);
  }
  for (const ClipRect& r : open_) out.push_back(r);
}

bool ScreenRect(std::span<const Vertex> v, std::span<const int> indices, ScreenBox& box) {
  if (v.size() != 4 || indices.size() != 6) return false;
  for (int i : indices)
    if (i < 0 || i > 3) return false;
  const ScreenBox b = ScreenBox::Of(v);
  // Also turns down a NaN, and a flat box, whose equal edges would make the corner test below
  // ambiguous.
  if (!(b.x0 < b.x1 && b.y0 < b.y1)) return false;
  int corners = 0;
  for (const Vertex& s : v) {
    if ((s.position.x != b.x0 && s.position.x != b.x1) || (s.position.y != b.y0 && s.position.y != b.y1)) return false;
    // One bit per corner: (x1, y1) sets bit 3. Four different corners add up to 15, while two
    // vertices on one corner leave a bit clear.
    corners |= 1 << ((s.position.x == b.x1 ? 1 : 0) + (s.position.y == b.y1 ? 2 : 0));
  }
  if (corners != 15) return false;
  // Two triangles of three different corners each, sharing two corners across a diagonal.
  if (indices[0] == indices[1] || indices[1] == indices[2] || indices[0] == indices[2] || indices[3] == indices[4] ||
      indices[4] == indices[5] || indices[3] == indices[5])
    return false;
  int shared[2], n = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 3; j < 6; ++j)
      if (indices[static_cast<std::size_t>(i)] == indices[static_cast<std::size_t>(j)] && n < 2)
        shared[n++] = indices[static_cast<std::size_t>(i)];
  if (n != 2) return false;
  const Vec2 a = v[static_cast<std::size_t>(shared[0])].position, c = v[static_cast<std::size_t>(shared[1])].position;
  if (a.x == c.x || a.y == c.y) return false;
  box = b;
  return true;
}

}  // namespace eng
