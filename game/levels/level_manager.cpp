#include "game/levels/level_manager.hpp"

#include <algorithm>

#include <unordered_set>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/save/level_save_data.hpp"
#include "game/framework/sundries.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_manager.hpp"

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

namespace {

// Every link reachable from `start`, each once, start first, neighbours in the order front,
// top, down, back. Iterative, so a long saved chain cannot exhaust the stack.
std::vector<LevelLinkData*> Reachable(const std::shared_ptr<LevelLinkData>& start) {
  std::vector<LevelLinkData*> order;
  std::unordered_set<const LevelLinkData*> seen;
  std::vector<std::shared_ptr<LevelLinkData>> stack{start};
  while (!stack.empty()) {
    std::shared_ptr<LevelLinkData> link = std::move(stack.back());
    stack.pop_back();
    if (!link || !seen.insert(link.get()).second) continue;
    order.push_back(link.get());
    for (const LevelLinkData::Ref* side : {&link->back, &link->down, &link->top, &link->front})
      if (auto next = side->get()) stack.push_back(std::move(next));
  }
  return order;
}

void DestroyChildren(const char* objectName) {
  if (eng::SceneObject* o = eng::Scene::FindByName(objectName)) Sundries::ChildClear(&o->transform, true);
}

}  // namespace

void LevelManager::LoadLevel() {
  if (!startLink) return;
  ++loadLevelCount;
  eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
  if (!terrain) {
    eng::LogError("LevelManager: the scene has no \"Terrain\"; the saved rooms are not built");
    return;
  }
  DestroyChildren("Team2");
  Sundries::ChildClear(&terrain->transform, true);
  const std::vector<LevelLinkData*> links = Reachable(startLink);
  for (LevelLinkData* link : links) link->isCreate = false;
  for (LevelLinkData* link : links) {
    const std::string name = link->tileData ? link->tileData->name : std::string();
    link->isCreate = true;
    eng::SceneObject* room = name.empty() ? nullptr : ObjectPool::Instantiate(name, terrain);
    if (!room) {
      eng::LogError("LevelManager: the room \"" + name + "\" cannot be built; it is left out");
      continue;
    }
    room->transform.SetPosition(link->locaPos ? link->locaPos->ToVector3() : eng::Vec3{});
  }
}

void LevelManager::CreateTreasures() {
  ++createTreasuresCount;
  eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
  if (!terrain) return;
  eng::SceneObject* battleObjects = eng::Scene::FindByName("BattleObjects");
  if (eng::Transform* placed = battleObjects ? battleObjects->transform.Find("Treasures") : nullptr)
    Sundries::ChildClear(placed, false);
  std::vector<TreasuresEntity*> markers;
  for (const auto& room : terrain->children())
    if (eng::Transform* group = room->transform.Find("Treasures"))
      for (TreasuresEntity* marker : group->sceneObject()->GetAllInChildren<TreasuresEntity>(true))
        markers.push_back(marker);
  const int stage = LevelSaveData::body->stage();
  for (TreasuresEntity* marker : markers) {
    if (marker->timeChest != 0)
      TreasuresManager::CreateChest(TreasuresManager::GetRandomItem(stage, -1), marker->transform().position(), 0);
    marker->sceneObject()->SetActive(false);
  }
}
