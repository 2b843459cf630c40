#include "game/levels/ground_fill.hpp"

#include <cmath>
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
  for (const auto& room : terrain.children()) {
    if (room->IsDestroyed()) continue;
    eng::Transform* fill = room->transform.Find("GroundFill");
    eng::TileMap* map = fill ? fill->sceneObject()->Get<eng::TileMap>() : nullptr;
    if (!map) continue;
    const eng::Vec3 at = room->transform.position();
    for (const auto& [cell, tile] : map->Cells()) {
      const int x = stageCell(cell.x, at.x), y = stageCell(cell.y, at.y);
      for (const Area& a : areas)
        if (a.room != room.get() && x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1) {
          map->ClearCell(cell.x, cell.y);
          break;
        }
    }
  }
}

}  // namespace ground_fill
