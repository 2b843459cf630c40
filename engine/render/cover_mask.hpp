#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/render/screen_box.hpp"

namespace eng {

/// The pixels of a frame that later opaque draws paint over, so that what they hide need not be
/// drawn. A pixel counts as covered only when its centre lies clearly inside an opaque rectangle
/// (a rasteriser fills it whatever its rounding), and a draw counts as hidden only when every
/// pixel it could touch is covered: leaving hidden draws out never changes the picture.
class CoverMask {
 public:
  /// Nothing covered, on a frame of `width` x `height` pixels.
  void Reset(int width, int height);
  /// Pixels drawn over by an opaque rectangle with its sides along the axes, within `clip`.
  void AddOpaque(const ScreenBox& box, const std::optional<ClipRect>& clip);
  /// The pixels a draw inside `box` may touch, within `clip` and the frame; false when none.
  bool Touched(const ScreenBox& box, const std::optional<ClipRect>& clip, ClipRect& pixels) const;
  /// Every pixel of `pixels` is covered.
  bool Covers(const ClipRect& pixels) const;
  /// Rectangles inside `pixels` that together hold every pixel of it not covered, found in
  /// square cells of `cell` pixels on the frame's grid (cells left free in one row of cells and
  /// the next merged); appended to `out`.
  void Uncovered(const ClipRect& pixels, int cell, std::vector<ClipRect>& out) const;

 private:
  int width_ = 0, height_ = 0;
  std::size_t words_ = 0;  // per row
  std::vector<std::uint64_t> bits_;
  // Runs of free cells still growing downwards, for Uncovered.
  mutable std::vector<ClipRect> open_, next_;
  mutable std::vector<std::uint64_t> rows_;  // a row of cells: the pixels covered in all its rows
  static bool Full(const std::uint64_t* row, int x0, int x1);
};

/// The rectangle a quad covers when its four vertices are the corners of a rectangle with its
/// sides along the axes and its two triangles (indices into `quad`) meet along a diagonal.
bool ScreenRect(std::span<const Vertex> quad, std::span<const int> indices, ScreenBox& box);

}  // namespace eng
