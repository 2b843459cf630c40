#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

/// Twice the signed area of a closed outline; positive when counter-clockwise.
float SignedArea2(const std::vector<Vec2>& outline);
/// True when the outline is convex (either winding), with no three corners in a line.
bool IsConvex(const std::vector<Vec2>& outline);
/// Convex pieces of an outline, all corners in one list: piece i runs from `ends[i - 1]` (0 for
/// the first) to `ends[i]`. Kept between splits, so splitting again allocates nothing once warm.
struct ConvexSplit {
  std::vector<Vec2> corners;
  std::vector<std::size_t> ends;
  std::vector<Vec2> rest;  // the outline left to cut

  std::size_t Count() const { return ends.size(); }
  std::span<const Vec2> Piece(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends[i - 1];
    return {corners.data() + begin, ends[i] - begin};
  }
};
/// Splits a simple outline (either winding, concave allowed) into convex pieces of at most
/// `maxCorners` corners: the outline itself when it already fits, else ear-clipped triangles.
/// Repeated and collinear corners are dropped; a self-crossing outline yields what the ears
/// allow, never more triangles than it has corners. `outline` is simplified in place.
void ConvexPieces(std::vector<Vec2>& outline, std::size_t maxCorners, ConvexSplit& out);

}  // namespace eng
