#include "engine/physics/tile_map_collider.hpp"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/core/scene_object.hpp"
#include "engine/render/tile_map.hpp"

namespace eng {

std::vector<ColliderShapes::Edge> TileMapCollider::Outline(const TileMap& map) {
  // Unit sides between a painted and an empty cell, found from the painted cells alone (so a
  // sparse map costs its cells, not its bounds), then merged into straight runs. In 64 bits:
  // a cell at the end of the int range has a side beyond it.
  using Side = std::pair<long long, long long>;  // (line, start along the line)
  std::vector<Side> horizontal, vertical;
  for (const auto& [cell, tile] : map.Cells()) {
    long long x = cell.x, y = cell.y;
    auto painted = [&](long long cx, long long cy) {
      if (cx < INT_MIN || cx > INT_MAX || cy < INT_MIN || cy > INT_MAX) return false;
      return map.HasCell(static_cast<int>(cx), static_cast<int>(cy));
    };
    if (!painted(x, y - 1)) horizontal.push_back({y, x});
    if (!painted(x, y + 1)) horizontal.push_back({y + 1, x});
    if (!painted(x - 1, y)) vertical.push_back({x, y});
    if (!painted(x + 1, y)) vertical.push_back({x + 1, y});
  }
  std::vector<ColliderShapes::Edge> edges;
  auto merge = [&](std::vector<Side>& sides, bool isHorizontal) {
    std::sort(sides.begin(), sides.end());
    for (std::size_t i = 0; i < sides.size();) {
      std::size_t j = i + 1;
      while (j < sides.size() && sides[j].first == sides[i].first && sides[j].second == sides[j - 1].second + 1) ++j;
      auto line = static_cast<float>(sides[i].first);
      auto from = static_cast<float>(sides[i].second), to = static_cast<float>(sides[j - 1].second + 1);
      if (isHorizontal)
        edges.push_back({{from, line}, {to, line}});
      else
        edges.push_back({{line, from}, {line, to}});
      i = j;
    }
  };
  merge(horizontal, true);
  merge(vertical, false);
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
