#include "engine/physics/tile_map_collider.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/tile_map.hpp"

namespace eng {

std::vector<ColliderShapes::Edge> TileMapCollider::Outline(const TileMap& map) {
  std::vector<ColliderShapes::Edge> edges;
  CellBounds b = map.cellBounds();
  if (b.size.x <= 0 || b.size.y <= 0) return edges;
  // Bounds are in int; walk in long long so a map at the edge of the range cannot overflow.
  long long x0 = b.min.x, y0 = b.min.y, x1 = x0 + b.size.x, y1 = y0 + b.size.y;
  auto painted = [&](long long x, long long y) {
    if (x < x0 || y < y0 || x >= x1 || y >= y1) return false;
    return map.HasCell(static_cast<int>(x), static_cast<int>(y));
  };
  // Horizontal boundaries: between row y-1 and row y wherever exactly one side is painted.
  for (long long y = y0; y <= y1; ++y) {
    long long runStart = 0;
    bool inRun = false;
    for (long long x = x0; x <= x1; ++x) {
      bool boundary = x < x1 && painted(x, y) != painted(x, y - 1);
      if (boundary && !inRun) {
        runStart = x;
        inRun = true;
      } else if (!boundary && inRun) {
        edges.push_back({{static_cast<float>(runStart), static_cast<float>(y)}, {static_cast<float>(x), static_cast<float>(y)}});
        inRun = false;
      }
    }
  }
  // Vertical boundaries: between column x-1 and column x.
  for (long long x = x0; x <= x1; ++x) {
    long long runStart = 0;
    bool inRun = false;
    for (long long y = y0; y <= y1; ++y) {
      bool boundary = y < y1 && painted(x, y) != painted(x - 1, y);
      if (boundary && !inRun) {
        runStart = y;
        inRun = true;
      } else if (!boundary && inRun) {
        edges.push_back({{static_cast<float>(x), static_cast<float>(runStart)}, {static_cast<float>(x), static_cast<float>(y)}});
        inRun = false;
      }
    }
  }
  return edges;
}

void TileMapCollider::BuildShapes(const Affine2& toFrame, ColliderShapes& out) const {
  const TileMap* map = sceneObject() ? sceneObject()->Get<TileMap>() : nullptr;
  if (!map) return;
  for (const auto& e : Outline(*map)) out.edges.push_back({toFrame.Apply(e.a + offset), toFrame.Apply(e.b + offset)});
}

void TileMapCollider::AppendShapeKey(std::vector<float>& key) const {
  const TileMap* map = sceneObject() ? sceneObject()->Get<TileMap>() : nullptr;
  // The map's identity and version, split so each part is exact in a float.
  std::uint32_t id = map ? map->Handle().index : 0;
  std::uint32_t version = map ? map->version() : 0;
  key.push_back(static_cast<float>(id & 0xFFFF));
  key.push_back(static_cast<float>(id >> 16));
  key.push_back(static_cast<float>(version & 0xFFFF));
  key.push_back(static_cast<float>(version >> 16));
}

}  // namespace eng
