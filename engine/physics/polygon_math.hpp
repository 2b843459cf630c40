#pragma once
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

/// Twice the signed area of a closed outline; positive when counter-clockwise.
float SignedArea2(const std::vector<Vec2>& outline);
/// True when the outline is convex (either winding), with no three corners in a line.
bool IsConvex(const std::vector<Vec2>& outline);
/// Splits a simple outline (either winding, concave allowed) into convex pieces of at most
/// `maxCorners` corners: the outline itself when it already fits, else ear-clipped triangles.
/// Repeated and collinear corners are dropped; a self-crossing outline yields what the ears
/// allow, never more triangles than it has corners.
std::vector<std::vector<Vec2>> ConvexPieces(std::vector<Vec2> outline, std::size_t maxCorners);

}  // namespace eng
