/*
 * Reads a tile catalogue from JSON into room records, tests once whether it can yield a stage, and
 * lays out a plain rightward chain of rooms for when the random search fails. Documents and check
 * results are kept by catalogue name until Clear. The chain is planned straight into the static
 * state of LevelManager: Check plans one as a trial and empties that state again, while
 * BuildFallback plans it anew and hands it to CreateTile. UnmetOpening stands apart and walks a
 * stage that is already built.
 */
#include "game/levels/level_catalogues.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/assets.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/log.hpp"
#include "game/config/data_base.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/level_build_errors.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/level_rows.hpp"

namespace level_catalogues {
namespace {

using LM = LevelManager;
using Dir = LevelDirEnums;
using LinkPtr = LM::LinkPtr;
using Rooms_ = std::vector<std::shared_ptr<LevelTileData>>;

struct Document {
  JsonData json;
  // Room records are only ever read, so every attempt shares this one reading.
  Rooms_ rooms;
  bool ok = false;
  std::string error;
};

// An unordered_map does not move its elements when it rehashes, so references handed out by Load
// survive later loads; Clear ends them.
std::unordered_map<std::string, Document>& Documents() {
  static std::unordered_map<std::string, Document> docs;
  return docs;
}

std::unordered_map<std::string, bool>& Checked() {
  static std::unordered_map<std::string, bool> checked;
  return checked;
}

// The parsed catalogue, read from its file once per run.
const Document& Load(const std::string& typeName) {
  // A failed reading is stored as well, so a broken document is not read again until Clear.
  auto it = Documents().find(typeName);
  if (it != Documents().end()) return it->second;
  Document doc;
  auto json = DataBase::GetJson("Config/Level", typeName);
  if (json) {
    doc.json = json.Value();
    auto rooms = LM::ReadCatalogue(doc.json);
    doc.ok = rooms.Ok();
    if (doc.ok)
      doc.rooms = std::move(rooms).Value();
    else
      doc.error = rooms.Error();
  } else {
    doc.error = json.Error().message;
  }
  return Documents().emplace(typeName, std::move(doc)).first->second;
}

void Error(const std::string& typeName, const std::string& what) {
  eng::LogError("LevelManager: catalogue \"" + typeName + "\": " + what);
}

const char* SideName(Dir d) { return LM::dirTypes[static_cast<int>(d)]; }

// Signed length along the side: x for TOP and DOWN, y for the others. Ends at y 5 and y 2 give 3;
// swapped they give -3, which Check reports as a different extent.
float Extent(const LevelNodeData& n, Dir side) {
  return side == Dir::TOP || side == Dir::DOWN ? n.aPos->x - n.bPos->x : n.aPos->y - n.bPos->y;
}

// With the elite type at 4, as the messages of Check have it, this accepts 1 to 3.
bool Ordinary(int kind) { return kind >= 1 && kind < level_rows::kElite; }

// Resets the graph state to an empty stage over `rooms`.
void StartGraph(const Rooms_& rooms) {
  LM::tileList = rooms;
  LM::tilePosDic.clear();
  LM::linkDataList.clear();
  LM::findList.clear();
  LM::useTileList.clear();
  LM::portaList.clear();
  LM::portaPosList.clear();
  LM::nowCount = 0;
  LM::eliteIndex = -1;
  LM::elitePos = {};
  LM::isEndCreate = false;
  LM::startLink = nullptr;
}

// Hangs `room` on an open side of `from`, which then owns the new link. `diff` comes from the
// FindNode call that matched the openings. Caps count in `nowCount` too.
LinkPtr Attach(const LinkPtr& from, Dir side, const std::shared_ptr<LevelTileData>& room, eng::Vec2 diff) {
  auto link = std::make_shared<LevelLinkData>();
  link->tileData = room;
  const POINT step = LM::Step(side);
  link->pos = {from->pos.x + step.x, from->pos.y + step.y};
  link->locaPos = std::make_shared<MyVector3>();
  link->diff = std::make_shared<MyVector3>(diff.x, diff.y, 0.0f);
  LevelLinkData::Link(from, side, link);
  LM::linkDataList.push_back(link);
  ++LM::nowCount;
  // The first room on a cell keeps the entry: a later one there is still linked and counted, but
  // not registered.
  if (!LM::tilePosDic.contains(link->pos) && level_rows::TileType(*room) != level_rows::kCap)
    LM::tilePosDic[link->pos] = link;
  if (std::find(LM::useTileList.begin(), LM::useTileList.end(), room->name) == LM::useTileList.end())
    LM::useTileList.push_back(room->name);
  return link;
}

// The room to hang on the right of `from`: of the wanted kind, fitting, preferably not used yet.
std::shared_ptr<LevelTileData> NextRight(const Rooms_& rooms, const LinkPtr& from, bool (*kind)(int), bool needFront,
                                         eng::Vec2& diff) {
  std::shared_ptr<LevelTileData> used;
  eng::Vec2 usedDiff;
  for (const auto& room : rooms) {
    eng::Vec2 d;
    // A room may not follow one of its own name. `needFront` demands a right side, without which
    // the chain could not go on.
    if (!kind(level_rows::TileType(*room)) || room->name == from->tileData->name || room->back.empty() ||
        (needFront && room->front.empty()) || !LM::FindNode(from->tileData->front, room->back, Dir::FRONT, d))
      continue;
    if (std::find(LM::useTileList.begin(), LM::useTileList.end(), room->name) == LM::useTileList.end()) {
      diff = d;
      return room;
    }
    if (!used) {
      used = room;
      usedDiff = d;
    }
  }
  // Written even when nothing fits, so a caller has to test the returned room before using `diff`.
  diff = usedDiff;
  return used;
}

// The fallback graph: a chain rightwards from the first start room through fitting ordinary
// rooms, the elite and the end room, every other opening capped. An error names what is missing.
std::optional<std::string> Plan(const Rooms_& rooms) {
  StartGraph(rooms);
  std::shared_ptr<LevelTileData> start;
  for (const auto& room : rooms)
    if (level_rows::TileType(*room) == level_rows::kStart) {
      start = room;
      break;
    }
  if (!start) return "no start room";
  LM::startLink = std::make_shared<LevelLinkData>();
  LM::startLink->tileData = start;
  LM::startLink->locaPos = std::make_shared<MyVector3>();
  LM::startLink->diff = std::make_shared<MyVector3>();
  LinkPtr at = LM::startLink;
  // The elite and end rooms take two places of `maxL`: 10 gives 8 ordinary rooms, and 1 still
  // gives one. The start room is not counted.
  const int ordinary = std::max(1, LM::maxL - 2);
  for (int i = 0; i < ordinary; ++i) {
    eng::Vec2 diff;
    auto room = NextRight(rooms, at, &Ordinary, true, diff);
    if (!room)
      return "no ordinary room with a left and a right side fits the right side of \"" + at->tileData->name + "\"";
    at = Attach(at, Dir::FRONT, room, diff);
  }
  eng::Vec2 diff;
  auto elite = NextRight(
      rooms, at, [](int k) { return k == level_rows::kElite; }, true, diff);
  if (!elite) return "no elite room with a right side fits the right side of \"" + at->tileData->name + "\"";
  at = Attach(at, Dir::FRONT, elite, diff);
  // Taken after Attach raised the count, so it is the elite's place counted from 1 without the
  // start room: 9 when `maxL` is 10.
  LM::eliteIndex = LM::nowCount;
  LM::elitePos = at->pos;
  auto end = NextRight(
      rooms, at, [](int k) { return k == level_rows::kEnd; }, false, diff);
  if (!end) return "no end room fits the right side of \"" + at->tileData->name + "\"";
  Attach(at, Dir::FRONT, end, diff);
  LM::isEndCreate = true;

  // Starts with the whole chain and takes in the caps as they are attached, so openings of the
  // caps themselves are closed too.
  std::vector<LinkPtr> queue{LM::startLink};
  queue.insert(queue.end(), LM::linkDataList.begin(), LM::linkDataList.end());
  constexpr std::size_t kMaxRooms = 1000;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    // Caps with further openings could call for more caps without end, so the plan is dropped past
    // this limit.
    if (queue.size() > kMaxRooms) return "capping the chain does not end";
    // Held by value because the push_back below may move the elements of `queue`.
    const LinkPtr link = queue[i];
    for (Dir side : {Dir::FRONT, Dir::BACK, Dir::TOP, Dir::DOWN}) {
      const auto& nodes = LM::Nodes(*link->tileData, side);
      // Link also fills the side facing the previous room, so the way a room was entered counts as
      // closed.
      if (nodes.empty() || link->Side(side)) continue;
      std::shared_ptr<LevelTileData> cap;
      eng::Vec2 d;
      for (const auto& room : rooms)
        if (level_rows::TileType(*room) == level_rows::kCap && room->name != link->tileData->name &&
            !LM::Nodes(*room, LM::Opposite(side)).empty() &&
            LM::FindNode(nodes, LM::Nodes(*room, LM::Opposite(side)), side, d)) {
          cap = room;
          break;
        }
      if (!cap) return std::string("no cap closes the ") + SideName(side) + " side of \"" + link->tileData->name + "\"";
      queue.push_back(Attach(link, side, cap, d));
    }
  }
  return std::nullopt;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The vector is copied but the records are shared with the stored document, so a change to one
// would show in later calls until Clear.
std::vector<std::shared_ptr<LevelTileData>> Rooms(const std::string& typeName) {
  const Document& doc = Load(typeName);
  if (!doc.ok) return {};
  return doc.rooms;
}

// The return value rests on a readable document and a chain that Plan can lay. Missing rows or
// templates, wrong widths and unmatched openings are logged but do not by themselves turn it
// false.
bool Check(const std::string& typeName) {
  if (auto it = Checked().find(typeName); it != Checked().end()) return it->second;
  bool& result = Checked()[typeName];
  const Document& doc = Load(typeName);
  if (!doc.ok) {
    Error(typeName, "cannot be read: " + doc.error);
    return result = false;
  }
  const Rooms_ rooms = Rooms(typeName);
  level_rows::Remember(rooms);
  bool hasStart = false, hasEnd = false, hasElite = false;
  for (const auto& room : rooms) {
    const int kind = level_rows::TileType(*room);
    hasStart |= kind == level_rows::kStart;
    hasEnd |= kind == level_rows::kEnd;
    hasElite |= kind == level_rows::kElite;
    if (kind == level_rows::kMissing) Error(typeName, "room \"" + room->name + "\" has no Levels row");
    const std::string* path = ObjectPool::nameDic.Find(Lower(room->name));
    auto proto = path ? eng::Assets::Load<eng::Template>(*path) : nullptr;
    if (!proto || !proto->root) {
      Error(typeName, "room \"" + room->name + "\" has no template");
      continue;
    }
    const eng::SceneObject* main = LM::MainPhysics(*proto->root);
    eng::CellPos min;
    const eng::CellPos size = main ? LM::GetTileMapSize(*main, min) : eng::CellPos{0, 0};
    // An empty map measures -9999 and a missing object 0, so both end up here and not in the width
    // comparison. Rows are not compared with the listed size.
    if (size.x < 1 || size.y < 1)
      Error(typeName, "room \"" + room->name + "\" has no painted \"Main(Physics)\" map");
    else if (static_cast<float>(size.x) != room->size->x)
      Error(typeName, "room \"" + room->name + "\" is painted " + std::to_string(size.x) + " cells wide, listed " +
                          std::to_string(static_cast<int>(room->size->x)));
  }
  if (!hasStart) Error(typeName, "has no start room (tileType 0)");
  if (!hasEnd) Error(typeName, "has no end room (tileType 100)");
  if (!hasElite) Error(typeName, "has no elite room (tileType 4)");
  // Pairs of side and extent already logged: if three rooms have an uncapped TOP opening of extent
  // 3, one line appears and names the first.
  std::set<std::pair<int, float>> reported;
  for (const auto& room : rooms)
    for (Dir side : {Dir::FRONT, Dir::TOP, Dir::DOWN, Dir::BACK})
      for (const auto& node : LM::Nodes(*room, side)) {
        // A list of one lets FindNode judge this opening alone instead of the whole side.
        const eng::List<std::shared_ptr<LevelNodeData>> one{node};
        bool capped = false;
        for (const auto& cap : rooms) {
          eng::Vec2 d;
          if (level_rows::TileType(*cap) == level_rows::kCap && !LM::Nodes(*cap, LM::Opposite(side)).empty() &&
              LM::FindNode(one, LM::Nodes(*cap, LM::Opposite(side)), side, d))
            capped = true;
        }
        if (!capped && reported.emplace(static_cast<int>(side), Extent(*node, side)).second)
          Error(typeName, std::string("no cap fits a ") + SideName(side) + " opening of extent " +
                              std::to_string(Extent(*node, side)) + " (first in \"" + room->name + "\")");
      }
  const int keepMaxL = LM::maxL;
  if (auto error = Plan(rooms)) {
    Error(typeName, "no fallback stage can be built: " + *error);
    result = false;
  } else {
    result = true;
  }
  LM::maxL = keepMaxL;
  // Drops the trial chain. A graph held by LevelManager before the check is gone as well, so check
  // before growing.
  StartGraph({});
  return result;
}

// Plans again because Check emptied the state. Plan resets the graph but not the scene, so rooms
// of earlier attempts must be destroyed beforehand, as GiveUp does through ClearAttempt.
bool BuildFallback(const std::string& typeName) {
  const Rooms_ rooms = Rooms(typeName);
  level_rows::Remember(rooms);
  if (auto error = Plan(rooms)) {
    Error(typeName, "no fallback stage can be built: " + *error);
    return false;
  }
  // CreateTile returns nothing and its problems are read from these notes, so old ones would count
  // against this stage.
  level_build::Clear();
  LM::CreateTile(LM::startLink, nullptr, {0, 0, 0}, 0);
  if (!level_build::Notes().empty()) {
    Error(typeName, "the fallback stage cannot be built: " + level_build::Notes().front());
    return false;
  }
  eng::Log("LevelManager: the fallback stage of \"" + typeName + "\" is built");
  return true;
}

// Walks depth-first from `start` along sides that have openings. It compares positions through
// `locaPos`, so it belongs after CreateTile, as in Attempt. A null start gives no complaint.
std::optional<std::string> UnmetOpening(const LevelManager::LinkPtr& start) {
  std::vector<LinkPtr> stack{start};
  std::unordered_set<const LevelLinkData*> seen;
  while (!stack.empty()) {
    LinkPtr link = std::move(stack.back());
    stack.pop_back();
    // Neighbours point at each other, so without `seen` the walk would go back and forth for ever.
    if (!link || !seen.insert(link.get()).second) continue;
    for (Dir side : {Dir::FRONT, Dir::TOP, Dir::DOWN, Dir::BACK}) {
      const auto& nodes = LM::Nodes(*link->tileData, side);
      if (nodes.empty()) continue;
      const LinkPtr next = link->Side(side).get();
      if (!next)
        return std::string("the ") + SideName(side) + " side of \"" + link->tileData->name + "\" leads into the void";
      const bool vertical = side == Dir::TOP || side == Dir::DOWN;
      const float here = vertical ? link->locaPos->x : link->locaPos->y;
      const float there = vertical ? next->locaPos->x : next->locaPos->y;
      for (const auto& o : nodes) {
        const float oa = here + (vertical ? o->aPos->x : o->aPos->y);
        const float ob = here + (vertical ? o->bPos->x : o->bPos->y);
        bool met = false;
        for (const auto& t : LM::Nodes(*next->tileData, LM::Opposite(side))) {
          const float ta = there + (vertical ? t->aPos->x : t->aPos->y);
          const float tb = there + (vertical ? t->bPos->x : t->bPos->y);
          // Exact match, first end with first and second with second. A room at y 10 with an
          // opening from 2 to 5 covers 12 to 15, so a neighbour at y 8 needs one from 4 to 7.
          met |= ta == oa && tb == ob;
        }
        if (!met)
          return std::string("an opening on the ") + SideName(side) + " side of \"" + link->tileData->name +
                 "\" meets no opening of \"" + next->tileData->name + "\"";
      }
      stack.push_back(next);
    }
  }
  return std::nullopt;
}

// Ends references into both maps; room records held elsewhere live on through their shared
// pointers.
void Clear() {
  Documents().clear();
  Checked().clear();
}

}  // namespace level_catalogues
