// Turning a stage graph into room objects under "Terrain", measuring rooms, opening the black
// cover along shared corridors, and rebuilding a saved stage.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/sundries.hpp"
#include "game/levels/ground_fill.hpp"
#include "game/levels/level_build_errors.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/sca_door.hpp"

namespace {

constexpr int kNoCell = 10000;

const eng::SceneObject* ChildNamed(const eng::SceneObject& parent, std::string_view name) {
  for (const auto& c : parent.children())
    if (!c->IsDestroyed() && c->name == name) return c.get();
  return nullptr;
}

// Whether a painted cell lies within the scan the generator has always used: from the lowest
// cell up to, not including, the map's size in each axis.
bool InScan(eng::CellPos cell, const eng::CellBounds& bounds) {
  return cell.x < bounds.size.x && cell.y < bounds.size.y;
}

// Walks the painted cells rather than the rectangle, so a sparse map far from its origin costs
// no more than a dense one.
eng::CellPos Measure(const eng::TileMap& map, eng::CellPos& min) {
  eng::CellPos max{0, 0};
  min = {kNoCell, kNoCell};
  const eng::CellBounds bounds = map.cellBounds();
  // Kept from call to call (main thread only): the map window measures every room each time
  // it opens.
  static std::vector<std::pair<eng::CellPos, int>> cells;
  map.Cells(cells);
  for (const auto& entry : cells) {
    const eng::CellPos cell = entry.first;
    if (!InScan(cell, bounds)) continue;
    max = {std::max(max.x, cell.x), std::max(max.y, cell.y)};
    min = {std::min(min.x, cell.x), std::min(min.y, cell.y)};
  }
  return {max.x - min.x + 1, max.y - min.y + 1};
}

eng::SceneObject* Terrain() {
  if (!LevelManager::terrainRoot) LevelManager::terrainRoot = eng::Scene::FindByName("Terrain");
  return LevelManager::terrainRoot.Get();
}

// The room's measured size through its "Main(Physics)"; false (noted) when it cannot be measured.
bool MeasureRoom(const eng::SceneObject& room, eng::CellPos& size, eng::CellPos& min) {
  const eng::SceneObject* main = LevelManager::MainPhysics(room);
  if (!main) {
    level_build::Note("room \"" + room.name + "\" has no \"Main(Physics)\"");
    return false;
  }
  size = LevelManager::GetTileMapSize(*main, min);
  if (size.x < 1 || size.y < 1) {
    level_build::Note("room \"" + room.name + "\" has no painted main tile map");
    return false;
  }
  return true;
}

eng::Vec3 Vec(const std::shared_ptr<MyVector3>& v) { return v ? v->ToVector3() : eng::Vec3{}; }

}  // namespace

const eng::SceneObject* LevelManager::MainPhysics(const eng::SceneObject& room) {
  return ChildNamed(room, "Main(Physics)");
}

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

void LevelManager::CreateTile(const LinkPtr& linkData, const LinkPtr& fatherData, eng::Vec3 difPos, int type) {
  struct Pending {
    LinkPtr link, father;
    eng::Vec3 difPos;
    int type;
  };
  // Depth first in the order front, back, top, down, as a loop: a long chain of rooms cannot
  // exhaust the stack.
  std::vector<Pending> stack{{linkData, fatherData, difPos, type}};
  eng::SceneObject* terrain = Terrain();
  while (!stack.empty()) {
    Pending p = std::move(stack.back());
    stack.pop_back();
    LinkData& link = *p.link;
    if (link.isCreate) continue;
    link.isCreate = true;
    if (!link.tileData) {
      level_build::Note("a room record without its tile data is left out");
      continue;
    }
    const std::string& name = link.tileData->name;
    eng::SceneObject* room = terrain ? ObjectPool::Instantiate(name, terrain) : nullptr;
    if (!room) {
      level_build::Note("the room \"" + name + "\" cannot be built; it is left out");
      eng::LogError("LevelManager: the room \"" + name + "\" cannot be built; it is left out");
    } else if (eng::Transform* monsters = room->transform.Find("Monsters")) {
      monsters->sceneObject()->SetActive(false);
    }
    eng::CellPos size{0, 0};
    eng::CellPos min{0, 0};
    const bool measured = room && MeasureRoom(*room, size, min);
    eng::Vec3 loca = p.difPos;
    if (p.father) {
      loca = loca + Vec(p.father->locaPos);
      if (p.type == 1) loca.y -= static_cast<float>(min.y);
      if (p.type == 2) loca.y -= static_cast<float>(size.y + min.y);
    }
    const eng::Vec3 diff = Vec(link.diff);
    if (diff.x != 0 || diff.y != 0) loca = loca + diff;
    link.locaPos = std::make_shared<MyVector3>(loca);
    if (room) room->transform.SetLocalPosition(loca);

    // Pushed in reverse so that front is built first.
    if (auto down = link.down.get()) {
      if (measured)
        stack.push_back({down, p.link, {0, static_cast<float>(min.y), 0}, 2});
      else
        level_build::Note("the room below \"" + name + "\" cannot be placed");
    }
    if (auto top = link.top.get()) {
      if (measured)
        stack.push_back({top, p.link, {0, static_cast<float>(size.y + min.y), 0}, 1});
      else
        level_build::Note("the room above \"" + name + "\" cannot be placed");
    }
    // A saved or hand-made graph can hold a room record without its size: leave that side out.
    auto width = [](const LinkData& l) { return l.tileData && l.tileData->size ? l.tileData->size->x : -1.0f; };
    if (auto back = link.back.get()) {
      if (width(*back) >= 0)
        stack.push_back({back, p.link, {-width(*back), 0, 0}, 0});
      else
        level_build::Note("the room behind \"" + name + "\" has no size and cannot be placed");
    }
    if (auto front = link.front.get()) {
      if (width(link) >= 0)
        stack.push_back({front, p.link, {width(link), 0, 0}, 0});
      else
        level_build::Note("the room in front of \"" + name + "\" cannot be placed: \"" + name + "\" has no size");
    }
  }
}

void LevelManager::SetBlack() {
  eng::SceneObject* terrain = Terrain();
  if (!terrain) return;
  struct CellHash {
    std::size_t operator()(eng::CellPos c) const noexcept {
      return std::hash<long long>()((static_cast<long long>(c.x) << 32) ^ static_cast<unsigned>(c.y));
    }
  };
  std::unordered_map<eng::CellPos, const eng::SceneObject*, CellHash> owners;
  auto stageCell = [](eng::CellPos cell, eng::Vec3 at) {
    return eng::CellPos{static_cast<int>(std::trunc(static_cast<float>(cell.x) + at.x)),
                        static_cast<int>(std::trunc(static_cast<float>(cell.y) + at.y))};
  };
  for (const auto& room : terrain->children()) {
    if (room->IsDestroyed() || !room->transform.Find("CorridorLayer")) continue;
    eng::Transform* corridor = room->transform.Find("CorridorLayer/Corridor");
    const eng::TileMap* map = corridor ? corridor->sceneObject()->Get<eng::TileMap>() : nullptr;
    if (!map) continue;
    const eng::Vec3 at = room->transform.position();
    const eng::CellBounds bounds = map->cellBounds();
    for (const auto& entry : map->Cells())
      if (InScan(entry.first, bounds)) owners.emplace(stageCell(entry.first, at), room.get());
  }
  const bool back = scene && scene->isCanCreateBack;
  for (const auto& room : terrain->children()) {
    if (room->IsDestroyed()) continue;
    eng::Transform* blacks = room->transform.Find("Blacks");
    eng::TileMap* map = blacks ? blacks->sceneObject()->GetInChildren<eng::TileMap>(true) : nullptr;
    if (!map) continue;
    const eng::Vec3 at = room->transform.position();
    const eng::CellBounds bounds = map->cellBounds();
    // Clearing an unpainted cell changes nothing, so only the painted ones are visited.
    for (const auto& entry : map->Cells()) {
      if (!InScan(entry.first, bounds)) continue;
      auto owner = owners.find(stageCell(entry.first, at));
      if (owner != owners.end() && (owner->second != room.get() || back)) map->ClearCell(entry.first.x, entry.first.y);
    }
  }
}

void LevelManager::RsetCreateState(const LinkPtr& linkData) {
  std::vector<LinkPtr> stack{linkData};
  while (!stack.empty()) {
    LinkPtr link = std::move(stack.back());
    stack.pop_back();
    if (!link || !link->isCreate) continue;
    link->isCreate = false;
    for (const LinkData::Ref* side : {&link->down, &link->top, &link->back, &link->front})
      if (auto next = side->get()) stack.push_back(std::move(next));
  }
}

namespace {

void DestroyTeam2() {
  if (eng::Transform* team = LevelManager::MonsterTeam()) Sundries::ChildClear(team, true);
}

}  // namespace

void LevelManager::LoadLevel() {
  if (!startLink) return;
  ++loadLevelCount;
  terrainRoot = nullptr;
  eng::SceneObject* terrain = Terrain();
  if (!terrain) {
    eng::LogError("LevelManager: the scene has no \"Terrain\"; the saved rooms are not built");
    return;
  }
  tileList.clear();
  tilePosDic.clear();
  linkDataList.clear();
  DestroyTeam2();
  Sundries::ChildClear(&terrain->transform, true);
  level_build::Clear();
  RsetCreateState(startLink);
  CreateTile(startLink, nullptr, {0, 0, 0}, 0);
  SetBlack();
  ground_fill::Trim(*terrain);
  // The saved characters do not say which marker they came from: their doors stand open.
  SCA_Door::ReleaseUnguarded(terrain->GetAllInChildren<SCA_Door>(true), "the stage was restored");
}
