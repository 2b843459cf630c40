#include "game/levels/ground_fill.hpp"

#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/tile_map.hpp"
#include "game/levels/level_manager.hpp"

namespace ground_fill {

void Trim(const eng::SceneObject& terrain) {
  struct Area {
    const eng::SceneObject* room;
    int x0, y0, x1, y1;  // stage cells, the ends excluded
  };
  // Stage cells as the black cover finds them: the room's cell plus its position, cut toward 0.
  auto stageCell = [](int cell, float at) { return static_cast<int>(std::trunc(static_cast<float>(cell) + at)); };
  std::vector<Area> areas;
  for (const auto& room : terrain.children()) {
    if (room->IsDestroyed()) continue;
    const eng::SceneObject* main = LevelManager::MainPhysics(*room);
    if (!main) continue;
    eng::CellPos min;
    const eng::CellPos size = LevelManager::GetTileMapSize(*main, min);
    if (size.x < 1 || size.y < 1) continue;
    const eng::Vec3 at = room->transform.position();
    const int x0 = stageCell(min.x, at.x), y0 = stageCell(min.y, at.y);
    areas.push_back({room.get(), x0, y0, x0 + size.x, y0 + size.y});
  }
  // Kept from call to call (main thread only): every attempt of a stage trims.
  static std::vector<std::pair<eng::CellPos, int>> cells;
  static std::vector<const Area*> near;
  for (const auto& room : terrain.children()) {
    if (room->IsDestroyed()) continue;
    eng::Transform* fill = room->transform.Find("GroundFill");
    eng::TileMap* map = fill ? fill->sceneObject()->Get<eng::TileMap>() : nullptr;
    if (!map) continue;
    const eng::Vec3 at = room->transform.position();
    // Only the other rooms that reach the fill's box can take a cell of it (the stage cell
    // grows with the room's cell, so the box's corners bound every cell's).
    const eng::CellBounds box = map->cellBounds();
    if (box.size.x < 1 || box.size.y < 1) continue;
    const int bx0 = stageCell(box.min.x, at.x), by0 = stageCell(box.min.y, at.y);
    const int bx1 = stageCell(box.min.x + box.size.x - 1, at.x), by1 = stageCell(box.min.y + box.size.y - 1, at.y);
    // A box as wide as the number range is measured short: every room is then near.
    const bool whole = box.size.x == INT_MAX || box.size.y == INT_MAX;
    near.clear();
    for (const Area& a : areas)
      if (a.room != room.get() && (whole || (bx1 >= a.x0 && bx0 < a.x1 && by1 >= a.y0 && by0 < a.y1)))
        near.push_back(&a);
    if (near.empty()) continue;
    map->Cells(cells);
    for (const auto& [cell, tile] : cells) {
      const int x = stageCell(cell.x, at.x), y = stageCell(cell.y, at.y);
      for (const Area* a : near)
        if (x >= a->x0 && x < a->x1 && y >= a->y0 && y < a->y1) {
          map->ClearCell(cell.x, cell.y);
          break;
        }
    }
  }
}

}  // namespace ground_fill
