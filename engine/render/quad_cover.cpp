/*
 * Cuts a textured quad into pieces that need blending and pieces that don't, leaving out its clear
 * parts. ScreenRectQuad comes first: it accepts a suitable quad and yields the texel rectangle it
 * shows. QuadCover::Of sorts that rectangle's texels by alpha and merges them into larger
 * rectangles, which depend on the image alone and not on the place on screen. SplitQuad then maps
 * those rectangles back to screen positions and uvs, relying on what ScreenRectQuad checked.
 */
#include "engine/render/quad_cover.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/screen_box.hpp"

namespace eng {
namespace {

enum Kind : std::uint8_t { kSkip, kSolid, kBlend };

constexpr std::size_t kMaxRects = 4096;  // past this the triangles cost more than the fill saved

// A rectangle still growing downwards: the run it repeats and where it started.
struct Open {
  int x0, x1, y0;
  Kind kind;
};

}  // namespace

QuadCover QuadCover::Of(const RgbaImage& image, TexelRect rect) {
  QuadCover cover;
  cover.rect = rect;
  const int w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
  // An empty rectangle or image returns with no pieces and worthwhile false.
  if (w <= 0 || h <= 0 || image.width <= 0 || image.height <= 0) return cover;
  auto alpha = [&](int x, int y) {
    x = std::clamp(x, 0, image.width - 1);  // clamped as sampling clamps
    y = std::clamp(y, 0, image.height - 1);
    return image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
  };
  // Lowest and highest alpha over each texel's 3 x 3 neighbourhood, rows first.
  const int rw = w + 2;
  // One extra row above and one below the rectangle, so its border texels also have neighbours;
  // row y is stored at y + 1.
  std::vector<std::uint8_t> rowLo(static_cast<std::size_t>(rw) * (h + 2)), rowHi(rowLo.size());
  for (int y = -1; y <= h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t lo = 255, hi = 0;
      for (int dx = -1; dx <= 1; ++dx) {
        const std::uint8_t a = alpha(rect.x0 + x + dx, rect.y0 + y);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
      }
      const std::size_t at = static_cast<std::size_t>(y + 1) * rw + x;
      rowLo[at] = lo;
      rowHi[at] = hi;
    }
  std::vector<Kind> kinds(static_cast<std::size_t>(w) * h);
  std::size_t skipped = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t lo = 255, hi = 0;
      for (int dy = 0; dy <= 2; ++dy) {
        // Because of that shift, dy 0, 1 and 2 are the rows above, at and below the texel.
        const std::size_t at = static_cast<std::size_t>(y + dy) * rw + x;
        lo = std::min(lo, rowLo[at]);
        hi = std::max(hi, rowHi[at]);
      }
      // One differing neighbour is enough to blend: an opaque texel beside alpha 254 has lo 254,
      // and a clear texel beside alpha 10 has hi 10, so both become kBlend.
      const Kind k = hi == 0 ? kSkip : lo == 255 ? kSolid : kBlend;
      kinds[static_cast<std::size_t>(y) * w + x] = k;
      if (k == kSkip) ++skipped;
    }
  // Runs of one kind along each row; a run repeating the one above it lengthens its rectangle.
  std::vector<Open> open, next;
  // Ends a rectangle before row y1 and moves it from local to texture coordinates. Clear runs are
  // tracked like the others but dropped here.
  auto close = [&](const Open& o, int y1) {
    if (o.kind == kSkip) return;
    const TexelRect r{rect.x0 + o.x0, rect.y0 + o.y0, rect.x0 + o.x1, rect.y0 + y1};
    (o.kind == kSolid ? cover.solid : cover.blended).push_back(r);
  };
  for (int y = 0; y < h; ++y) {
    next.clear();
    std::size_t above = 0;
    for (int x = 0; x < w;) {
      const Kind k = kinds[static_cast<std::size_t>(y) * w + x];
      int end = x + 1;
      while (end < w && kinds[static_cast<std::size_t>(y) * w + end] == k) ++end;
      while (above < open.size() && open[above].x0 < x) close(open[above++], y);
      // Both rows are ordered by x, so one walk pairs them. Only a run with the same start, end
      // and kind continues the rectangle, which keeps its first row; one that differs is closed
      // once x has passed its start, or after the row.
      if (above < open.size() && open[above].x0 == x && open[above].x1 == end && open[above].kind == k)
        next.push_back(open[above++]);
      else
        next.push_back({x, end, y, k});
      x = end;
    }
    while (above < open.size()) close(open[above++], y);
    open.swap(next);
  }
  for (const Open& o : open) close(o, h);
  // Of 100 texels at least 25 must be clear. Multiplying avoids the rounding that dividing the
  // count by 4 would bring.
  cover.worthwhile = skipped * 4 >= kinds.size() && cover.solid.size() + cover.blended.size() <= kMaxRects;
  return cover;
}

bool ScreenRectQuad(std::span<const Vertex> v, std::span<const int> indices, int textureWidth, int textureHeight,
                    float minPixels, TexelRect& texels) {
  if (v.size() != 4 || indices.size() != 6 || textureWidth <= 0 || textureHeight <= 0) return false;
  // Checked before the indices are used to read vertices further down.
  for (int i : indices)
    if (i < 0 || i > 3) return false;
  const Color c = v[0].color;
  for (const Vertex& s : v)
    if (s.color.r != c.r || s.color.g != c.g || s.color.b != c.b || s.color.a != c.a) return false;
  const ScreenBox box = ScreenBox::Of(v);
  const float x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
  // The negated form also turns away an area that is NaN.
  if (!((x1 - x0) * (y1 - y0) >= minPixels)) return false;
  // Every corner once, and each side with one u (or v) along it.
  int corners = 0;
  float u[2] = {0, 0}, t[2] = {0, 0};
  bool haveU[2] = {false, false}, haveT[2] = {false, false};
  for (const Vertex& s : v) {
    if ((s.position.x != x0 && s.position.x != x1) || (s.position.y != y0 && s.position.y != y1)) return false;
    const int cx = s.position.x == x1 ? 1 : 0, cy = s.position.y == y1 ? 1 : 0;
    // Each corner sets its own bit, 1, 2, 4 or 8; four vertices can only reach 15 when no corner
    // is repeated.
    corners |= 1 << (cx + 2 * cy);
    // Each side must carry a single u, compared exactly. A picture turned by 90 degrees fails
    // here, since its u changes along the vertical sides.
    if (haveU[cx] && u[cx] != s.uv.x) return false;
    if (haveT[cy] && t[cy] != s.uv.y) return false;
    u[cx] = s.uv.x;
    t[cy] = s.uv.y;
    haveU[cx] = haveT[cy] = true;
  }
  if (corners != 15 || u[0] == u[1] || t[0] == t[1]) return false;
  // Two triangles over the rectangle: they share a diagonal and nothing else.
  int shared[2], n = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 3; j < 6; ++j)
      if (indices[static_cast<std::size_t>(i)] == indices[static_cast<std::size_t>(j)] && n < 2)
        shared[n++] = indices[static_cast<std::size_t>(i)];
  if (n != 2 || indices[0] == indices[1] || indices[1] == indices[2] || indices[0] == indices[2] ||
      indices[3] == indices[4] || indices[4] == indices[5] || indices[3] == indices[5])
    return false;
  const Vec2 a = v[static_cast<std::size_t>(shared[0])].position, b = v[static_cast<std::size_t>(shared[1])].position;
  // Ends with an equal x or y mean the triangles share a side instead of a diagonal, so they would
  // overlap and leave part of the rectangle empty.
  if (a.x == b.x || a.y == b.y) return false;
  // The uvs must lie on texel edges inside the texture.
  auto edge = [](float uv, int size, int& texel) {
    const float at = uv * static_cast<float>(size);
    texel = static_cast<int>(std::lround(at));
    // The tolerance absorbs float rounding only: with 256 texels, uv 0.25 is edge 64, while 0.2501
    // gives 64.0256 and is refused.
    return texel >= 0 && texel <= size && std::abs(at - static_cast<float>(texel)) < 1e-3f;
  };
  int ua = 0, ub = 0, ta = 0, tb = 0;
  if (!edge(u[0], textureWidth, ua) || !edge(u[1], textureWidth, ub) || !edge(t[0], textureHeight, ta) ||
      !edge(t[1], textureHeight, tb))
    return false;
  // Sorted, so a mirrored quad gives the same rectangle as a plain one; SplitQuad finds the
  // mirroring again from the vertices.
  texels = {std::min(ua, ub), std::min(ta, tb), std::max(ua, ub), std::max(ta, tb)};
  return true;
}

void SplitQuad(const QuadCover& cover, std::span<const Vertex> v, int textureWidth, int textureHeight,
               std::vector<Vertex>& solid, std::vector<int>& solidIndices, std::vector<Vertex>& blended,
               std::vector<int>& blendedIndices) {
  const ScreenBox box = ScreenBox::Of(v);
  const float x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
  // The uvs at the quad's left and top sides, and at its right and bottom.
  float uLeft = 0, uRight = 0, tTop = 0, tBottom = 0;
  // Exact comparison works because ScreenRectQuad accepts only vertices lying exactly on the box's
  // sides.
  for (const Vertex& s : v) {
    (s.position.x == x0 ? uLeft : uRight) = s.uv.x;
    (s.position.y == y0 ? tTop : tBottom) = s.uv.y;
  }
  const TexelRect& r = cover.rect;
  const bool mirrorX = uLeft > uRight, mirrorY = tTop > tBottom;
  // Screen x of texel edge e, and its u: the quad's own numbers at its sides, one formula inside.
  auto screenX = [&](int e) {
    if (e == r.x0) return mirrorX ? x1 : x0;
    if (e == r.x1) return mirrorX ? x0 : x1;
    // For texels 10 to 30 drawn from x 100 to 200, edge 15 has f 0.25 and lands at 125, or at 175
    // when mirrored.
    const float f = static_cast<float>(e - r.x0) / static_cast<float>(r.x1 - r.x0);
    return mirrorX ? x1 - f * (x1 - x0) : x0 + f * (x1 - x0);
  };
  auto screenY = [&](int e) {
    if (e == r.y0) return mirrorY ? y1 : y0;
    if (e == r.y1) return mirrorY ? y0 : y1;
    const float f = static_cast<float>(e - r.y0) / static_cast<float>(r.y1 - r.y0);
    return mirrorY ? y1 - f * (y1 - y0) : y0 + f * (y1 - y0);
  };
  auto texU = [&](int e) {
    if (e == r.x0) return std::min(uLeft, uRight);
    if (e == r.x1) return std::max(uLeft, uRight);
    return static_cast<float>(e) / static_cast<float>(textureWidth);
  };
  auto texT = [&](int e) {
    if (e == r.y0) return std::min(tTop, tBottom);
    if (e == r.y1) return std::max(tTop, tBottom);
    return static_cast<float>(e) / static_cast<float>(textureHeight);
  };
  // One vertex speaks for all, as quads of several colours were refused.
  const Color c = v[0].color;
  auto emit = [&](const std::vector<TexelRect>& rects, std::vector<Vertex>& out, std::vector<int>& idx) {
    for (const TexelRect& p : rects) {
      // Indices count from the vertices already in the list, so pieces can be appended after
      // earlier geometry.
      const int base = static_cast<int>(out.size());
      const float ax = screenX(p.x0), bx = screenX(p.x1), ay = screenY(p.y0), by = screenY(p.y1);
      const float au = texU(p.x0), bu = texU(p.x1), at = texT(p.y0), bt = texT(p.y1);
      out.push_back({{ax, ay}, c, {au, at}});
      out.push_back({{bx, ay}, c, {bu, at}});
      out.push_back({{bx, by}, c, {bu, bt}});
      out.push_back({{ax, by}, c, {au, bt}});
      for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    }
  };
  emit(cover.solid, solid, solidIndices);
  emit(cover.blended, blended, blendedIndices);
}

}  // namespace eng
