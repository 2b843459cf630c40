/*
 * Cuts a closed outline into convex pieces. ConvexPieces drops redundant corners, turns the
 * outline counter-clockwise, then keeps it whole or clips triangles off it. That order matters:
 * the ear tests read a positive cross product as a convex corner, which holds only for
 * counter-clockwise input.
 */
#include "engine/physics/polygon_math.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace eng {
namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Counter-clockwise triangle; points on an edge count as inside, so ears never swallow them.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

void Simplify(std::vector<Vec2>& pts) {
  const float eps = 1e-6f;
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      Vec2 prev = pts[(i + pts.size() - 1) % pts.size()];
      Vec2 next = pts[(i + 1) % pts.size()];
      Vec2 cur = pts[i];
      // The collinearity limit grows with the squared distance between the neighbours, but never
      // falls below 1e-6, however short the sides.
      float scale = std::max({1.0f, (next - prev).SqrLength()});
      if ((cur - prev).SqrLength() < eps * eps || std::abs(Cross(prev, cur, next)) < eps * scale) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        // The erased corner's neighbours now have new neighbours themselves, so the scan starts
        // over from the first corner.
        break;
      }
    }
  }
}

}  // namespace

float SignedArea2(const std::vector<Vec2>& outline) {
  float sum = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    // For the square (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1, 0: the sum 2 is twice its
    // area.
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

bool IsConvex(const std::vector<Vec2>& outline) {
  std::size_t n = outline.size();
  if (n < 3) return false;
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    float c = Cross(outline[i], outline[(i + 1) % n], outline[(i + 2) % n]);
    if (c == 0) return false;
    int s = c > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
  }
  return true;
}

void ConvexPieces(std::vector<Vec2>& outline, std::size_t maxCorners, ConvexSplit& out) {
  out.corners.clear();
  out.ends.clear();
  // A NaN or infinite coordinate leaves the split empty, as do fewer than three corners after
  // Simplify.
  for (const Vec2& p : outline)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  Simplify(outline);
  if (outline.size() < 3) return;
  if (SignedArea2(outline) < 0) std::reverse(outline.begin(), outline.end());
  auto addPiece = [&out](std::initializer_list<Vec2> corners) {
    out.corners.insert(out.corners.end(), corners);
    out.ends.push_back(out.corners.size());
  };
  if (outline.size() <= maxCorners && IsConvex(outline)) {
    out.corners.assign(outline.begin(), outline.end());
    out.ends.push_back(out.corners.size());
    return;
  }
  // Ear clipping: each pass cuts one ear; a pass that finds none (a crossing outline) stops.
  std::vector<Vec2>& rest = out.rest;
  rest.assign(outline.begin(), outline.end());
  while (rest.size() > 3) {
    bool cut = false;
    std::size_t n = rest.size();
    for (std::size_t i = 0; i < n; ++i) {
      Vec2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
      // A reflex or flat corner cannot be an ear.
      if (Cross(a, b, c) <= 0) continue;
      bool blocked = false;
      for (std::size_t j = 0; j < n && !blocked; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        Vec2 p = rest[j];
        // Another corner may share a position with a, b or c; InTriangle counts that as inside, so
        // without this skip it would block the ear.
        if (p == a || p == b || p == c) continue;
        blocked = InTriangle(p, a, b, c);
      }
      if (blocked) continue;
      addPiece({a, b, c});
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
      break;
    }
    if (!cut) break;
  }
  // When the loop stopped for want of an ear, more than three corners remain and they yield no
  // piece.
  if (rest.size() == 3 && Cross(rest[0], rest[1], rest[2]) > 0) addPiece({rest[0], rest[1], rest[2]});
}

}  // namespace eng
