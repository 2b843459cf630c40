#include "game/levels/level_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "game/combat/battle_manager.hpp"

namespace {

constexpr int kNoCell = 10000;

const eng::SceneObject* ChildNamed(const eng::SceneObject& parent, std::string_view name) {
  for (const auto& c : parent.children())
    if (!c->IsDestroyed() && c->name == name) return c.get();
  return nullptr;
}

// One map's painted cells within the scan bounds the generator has always used: from the
// lowest cell up to the map's size in each axis. Walks the painted cells rather than the
// rectangle, so a sparse map far from its origin costs no more than a dense one.
eng::CellPos Measure(const eng::TileMap& map, eng::CellPos& min) {
  eng::CellPos max{0, 0};
  min = {kNoCell, kNoCell};
  const eng::CellBounds bounds = map.cellBounds();
  for (const auto& entry : map.Cells()) {
    const eng::CellPos cell = entry.first;
    if (cell.x >= bounds.size.x || cell.y >= bounds.size.y) continue;
    max = {std::max(max.x, cell.x), std::max(max.y, cell.y)};
    min = {std::min(min.x, cell.x), std::min(min.y, cell.y)};
  }
  return {max.x - min.x + 1, max.y - min.y + 1};
}

}  // namespace

eng::CellPos LevelManager::GetTileMapSize(const eng::SceneObject& measured, eng::CellPos& min) {
  const eng::SceneObject* object = &measured;
  const eng::TileMap* map = object->Get<eng::TileMap>();
  if (!map) {
    if (const eng::SceneObject* tile = ChildNamed(measured, "MainTile")) {
      object = tile;
      map = tile->Get<eng::TileMap>();
    }
  }
  if (!map) {
    eng::LogError("LevelManager: \"" + measured.name + "\" has no tile map to measure");
    min = {kNoCell, kNoCell};
    return {1 - kNoCell, 1 - kNoCell};
  }
  eng::CellPos size = Measure(*map, min);
  const eng::SceneObject* parent = object->parent();
  const eng::SceneObject* sub = parent ? ChildNamed(*parent, "SubMainTile") : nullptr;
  if (sub && sub != object) {
    if (const auto* subMap = sub->Get<eng::TileMap>()) {
      eng::CellPos subMin;
      eng::CellPos h = Measure(*subMap, subMin);
      h = {h.x + subMin.x, h.y + subMin.y - min.y};
      size = {std::max(size.x, h.x), std::max(size.y, h.y)};
    }
  }
  return size;
}

void LevelManager::CreateLevel() {
  ++createCount;
  BattleManager::initBattleScene(false);
}
