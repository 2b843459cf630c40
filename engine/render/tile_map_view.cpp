#include "engine/render/tile_map_view.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/tile_map.hpp"

namespace eng {
namespace {

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool SameBits(Vec3 a, Vec3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

}  // namespace

bool TileMapView::SameChain() const {
  std::size_t i = 0;
  for (const Transform* t = &transform(); t; t = t->parent(), ++i) {
    if (i == chain_.size()) return false;
    const Link& k = chain_[i];
    if (!SameBits(k.position, t->localPosition) || !SameBits(k.scale, t->localScale) ||
        !SameBits(k.rotation.x, t->localRotation.x) || !SameBits(k.rotation.y, t->localRotation.y) ||
        !SameBits(k.rotation.z, t->localRotation.z) || !SameBits(k.rotation.w, t->localRotation.w))
      return false;
  }
  return i == chain_.size();
}

bool TileMapView::Inputs::SameSheet(const Inputs& o) const {
  return texture == o.texture && textureWidth == o.textureWidth && textureHeight == o.textureHeight &&
         sheetX == o.sheetX && sheetY == o.sheetY && columns == o.columns && tileRows == o.tileRows &&
         tilePixels == o.tilePixels;
}

bool TileMapView::Inputs::operator==(const Inputs& o) const {
  return SameBits(tint.r, o.tint.r) && SameBits(tint.g, o.tint.g) && SameBits(tint.b, o.tint.b) &&
         SameBits(tint.a, o.tint.a) && SameSheet(o) && SameBits(viewCentre.x, o.viewCentre.x) &&
         SameBits(viewCentre.y, o.viewCentre.y) && SameBits(viewCentre.z, o.viewCentre.z) &&
         SameBits(pixelsPerUnit, o.pixelsPerUnit) && width == o.width && height == o.height;
}

void TileMapView::Draw(const RenderContext& ctx) {
  lastCellsDrawn_ = 0;
  const TileMap* map = sceneObject()->Get<TileMap>();
  if (!map) return;
  Color tint{map->color.r * color.r, map->color.g * color.g, map->color.b * color.b, map->color.a * color.a};
  if (tint.a <= 0) return;

  const Texture* texture = sheet ? sheet->texture.get() : nullptr;
  int columns = 0, tileRows = 0;
  if (texture && texture->width() > 0 && texture->height() > 0 && tilePixels > 0) {
    columns = sheet->w / tilePixels;
    tileRows = sheet->h / tilePixels;
  }
  if (columns <= 0 || tileRows <= 0) texture = nullptr;

  if (cellsOf_ != map->Handle() || cellsVersion_ != map->version()) {
    map->Cells(cells_);
    // By row, then column: each row's run near the screen is found by binary search.
    std::sort(cells_.begin(), cells_.end(), [](const auto& a, const auto& b) {
      return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    cellsOf_ = map->Handle();
    cellsVersion_ = map->version();
    madeValid_ = false;
  }
  const bool sameChain = SameChain();
  const Inputs now{tint,
                   texture,
                   texture ? texture->width() : 0,
                   texture ? texture->height() : 0,
                   texture ? sheet->x : 0,
                   texture ? sheet->y : 0,
                   columns,
                   tileRows,
                   tilePixels,
                   ctx.viewCentre,
                   ctx.pixelsPerUnit,
                   ctx.width,
                   ctx.height};
  // Without the frame's view mapping ToScreen asks the camera, which may have moved.
  const bool keepable = ctx.pixelsPerUnit > 0;
  if (keepable && madeValid_ && sameChain && made_ == now) {
    lastCellsDrawn_ = static_cast<int>(vertices_.size() / 4);
    if (!indices_.empty()) ctx.renderer.DrawTriangles(texture, vertices_, indices_);
    return;
  }
  if (!sameChain) {
    // One affine map for the whole grid instead of a transform walk per corner.
    o_ = transform().TransformPoint({0, 0, 0});
    ex_ = transform().TransformPoint({1, 0, 0}) - o_;
    ey_ = transform().TransformPoint({0, 1, 0}) - o_;
    chain_.clear();
    for (const Transform* t = &transform(); t; t = t->parent())
      chain_.push_back({t->localPosition, t->localScale, t->localRotation});
  }
  made_ = now;
  madeValid_ = keepable;
  if (texture && (!uvsValid_ || !uvsOf_.SameSheet(now))) {
    tileUvs_.clear();
    for (int index = 0; index < columns * tileRows; ++index) {
      int px = sheet->x + (index % columns) * tilePixels;
      int py = sheet->y + (index / columns) * tilePixels;
      tileUvs_.push_back({static_cast<float>(px) / texture->width(), static_cast<float>(py) / texture->height()});
      tileUvs_.push_back({static_cast<float>(px + tilePixels) / texture->width(),
                          static_cast<float>(py + tilePixels) / texture->height()});
    }
    uvsOf_ = now;
    uvsValid_ = true;
  }
  const Vec3 o = o_, ex = ex_, ey = ey_;
  // The grid's screen mapping in doubles, to find each row's run of cells near the screen
  // before the exact corner test; the steps are taken over 64 cells so rounding stays far
  // inside the margin.
  const Vec2 s0 = ctx.ToScreen(o), sx = ctx.ToScreen(o + ex * 64.0f), sy = ctx.ToScreen(o + ey * 64.0f);
  auto step = [](float to, float from) { return (static_cast<double>(to) - from) / 64.0; };
  const double ax = step(sx.x, s0.x), ay = step(sx.y, s0.y), bx = step(sy.x, s0.x), by = step(sy.y, s0.y);
  const double spanX0 = std::min(0.0, ax) + std::min(0.0, bx), spanX1 = std::max(0.0, ax) + std::max(0.0, bx);
  const double spanY0 = std::min(0.0, ay) + std::min(0.0, by), spanY1 = std::max(0.0, ay) + std::max(0.0, by);
  constexpr double kMargin = 2.0;  // pixels
  // Within row y a cell's screen box moves linearly with x, so the cells near the screen are
  // one run of columns; false when there are none.
  auto columnsNearScreen = [&](int y, int& first, int& last) {
    double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
    // Keeps the x where start + slope * x lies in [low, high].
    auto keep = [&](double slope, double start, double low, double high) {
      low -= start;
      high -= start;
      if (slope == 0) return low <= 0 && 0 <= high;
      double from = low / slope, to = high / slope;
      if (slope < 0) std::swap(from, to);
      lo = std::max(lo, from);
      hi = std::min(hi, to);
      return lo <= hi;
    };
    if (!keep(ax, s0.x + bx * y, -kMargin - spanX1, ctx.width + kMargin - spanX0) ||
        !keep(ay, s0.y + by * y, -kMargin - spanY1, ctx.height + kMargin - spanY0))
      return false;
    constexpr double kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
    first = static_cast<int>(std::clamp(std::floor(lo) - 1, kLow, kHigh));
    last = static_cast<int>(std::clamp(std::ceil(hi) + 1, kLow, kHigh));
    return true;
  };

  std::vector<Vertex>& vertices = vertices_;
  std::vector<int>& indices = indices_;
  vertices.clear();
  indices.clear();
  const auto& cells = cells_;
  vertices.reserve(cells.size() * 4);
  indices.reserve(cells.size() * 6);
  float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
  // A cell's left corners are the right corners of the cell before it in the row, the same
  // sums (whole numbers below 2^24 are exact in float), so they are taken over, not made again.
  constexpr int kExact = 1 << 24;
  bool havePrevious = false;
  CellPos previous;
  Vec2 previousRight[2];
  auto drawCell = [&](const CellPos& cell, int tile) {
    float x = static_cast<float>(cell.x), y = static_cast<float>(cell.y);
    Vec2 s[4];
    if (havePrevious && cell.x > -kExact && cell.x < kExact && previous.y == cell.y && previous.x == cell.x - 1) {
      s[0] = previousRight[0];
      s[3] = previousRight[1];
    } else {
      s[0] = ctx.ToScreen(o + ex * x + ey * y);
      s[3] = ctx.ToScreen(o + ex * x + ey * (y + 1));
    }
    s[1] = ctx.ToScreen(o + ex * (x + 1) + ey * y);
    s[2] = ctx.ToScreen(o + ex * (x + 1) + ey * (y + 1));
    havePrevious = true;
    previous = cell;
    previousRight[0] = s[1];
    previousRight[1] = s[2];
    bool left = true, right = true, above = true, below = true;
    for (const Vec2& p : s) {
      left &= p.x < 0;
      right &= p.x > w;
      above &= p.y < 0;
      below &= p.y > h;
    }
    if (left || right || above || below) return;
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    if (texture) {
      int index = tile % (columns * tileRows);
      if (index < 0) index += columns * tileRows;  // painted ids are never negative; stay inside the table
      const Vec2 low = tileUvs_[2 * static_cast<std::size_t>(index)];
      const Vec2 high = tileUvs_[2 * static_cast<std::size_t>(index) + 1];
      const float u0 = low.x, v0 = low.y, u1 = high.x, v1 = high.y;
      // Texture rows run top down; world y runs up.
      uv[0] = {u0, v1};
      uv[1] = {u1, v1};
      uv[2] = {u1, v0};
      uv[3] = {u0, v0};
    }
    int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({s[i], tint, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    ++lastCellsDrawn_;
  };
  for (auto row = cells.begin(); row != cells.end();) {
    const int y = row->first.y;
    const auto rowEnd = std::partition_point(row, cells.end(), [y](const auto& e) { return e.first.y == y; });
    int first = 0, last = 0;
    if (columnsNearScreen(y, first, last))
      for (auto c = std::partition_point(row, rowEnd, [first](const auto& e) { return e.first.x < first; });
           c != rowEnd && c->first.x <= last; ++c)
        drawCell(c->first, c->second);
    row = rowEnd;
  }
  if (!indices.empty()) ctx.renderer.DrawTriangles(texture, vertices, indices);
}

}  // namespace eng
