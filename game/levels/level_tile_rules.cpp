// Which catalogue room hangs on each open side of a placed room, and the closure test.
#include <algorithm>
#include <limits>

#include "engine/core/random.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/level_rows.hpp"

namespace {

using Dir = LevelDirEnums;
using NodeList = eng::List<std::shared_ptr<LevelNodeData>>;

// With no current scene the callers get one shared default row, so they can read its limits and
// flags without a null check.
const CFGName::Scenes& Row() {
  static const CFGName::Scenes none{};
  return LevelManager::scene ? *LevelManager::scene : none;
}

// When this is false, isRemoveTile rejects nothing and FindNext may hang a room on a cell that is
// already taken.
bool Back() { return Row().isCanCreateBack; }

// Measured along x for top and down, along y for front and back. It is a minus b, so the order of
// the two corners decides the sign.
float Extent(const LevelNodeData& node, Dir side) {
  return side == Dir::TOP || side == Dir::DOWN ? node.aPos->x - node.bPos->x : node.aPos->y - node.bPos->y;
}

// The extent of a side's first opening; 0 when the side has none.
float FirstExtent(const LevelTileData& tile, Dir side) {
  const NodeList& nodes = LevelManager::Nodes(tile, side);
  return nodes.empty() ? 0.0f : Extent(*nodes.front(), side);
}

// Null means no room is recorded at the cell. FindNext does not record caps, so a cell that holds
// just a cap reads as free.
const LevelManager::LinkPtr* At(POINT cell) {
  auto it = LevelManager::tilePosDic.find(cell);
  return it == LevelManager::tilePosDic.end() ? nullptr : &it->second;
}

// Keeps the smaller of a set coordinate and `v`; -1 counts as not set.
void KeepMin(float& slot, float v) {
  if (slot == -1.0f || v < slot) slot = v;
}

}  // namespace

// Succeeds when each opening of nodeList has at least one target opening of exactly the same
// extent. The offset is the gap between the smallest b corners, counting only targets that fit,
// and only along the wall: on a top side with smallest x 4 here and 1 there, diffPos becomes (3,
// 0). On failure diffPos is left untouched.
bool LevelManager::FindNode(const NodeList& nodeList, const NodeList& targetNodeList, DirEnums dirType,
                            eng::Vec2& diffPos) {
  const bool vertical = dirType == Dir::TOP || dirType == Dir::DOWN;
  eng::Vec2 minA{-1, -1};
  eng::Vec2 minB{-1, -1};
  for (const auto& o : nodeList) {
    KeepMin(minA.y, o->bPos->y);
    KeepMin(minA.x, o->bPos->x);
    bool fits = false;
    for (const auto& t : targetNodeList) {
      const bool same = vertical ? o->aPos->x - o->bPos->x == t->aPos->x - t->bPos->x
                                 : o->aPos->y - o->bPos->y == t->aPos->y - t->bPos->y;
      if (!same) continue;
      fits = true;
      KeepMin(minB.y, t->bPos->y);
      KeepMin(minB.x, t->bPos->x);
    }
    if (!fits) return false;
  }
  diffPos = {0, 0};
  if (vertical)
    diffPos.x = minA.x - minB.x;
  else
    diffPos.y = minA.y - minB.y;
  return true;
}

// Hangs one room on each open side that has no link yet. A side that no catalogue room fits is
// passed over and stays open; false comes back only when GetRandomTile finds nothing, and the
// sides linked before that stay linked and counted.
bool LevelManager::FindNext(const LinkPtr& linkData) {
  const TileData& tile = *linkData->tileData;
  for (Dir side : {Dir::FRONT, Dir::BACK, Dir::TOP, Dir::DOWN}) {
    const NodeList& nodes = Nodes(tile, side);
    if (nodes.empty() || linkData->Side(side)) continue;
    const POINT step = Step(side);
    const POINT cell{linkData->pos.x + step.x, linkData->pos.y + step.y};
    if (Back() && At(cell)) continue;
    // Kept from call to call: every side of every attempt fills them. Only the chosen room's
    // record gets its position data.
    static std::vector<LinkPtr> candidates;
    // Offsets are keyed by link address because GetRandomTile erases entries from candidates,
    // which would break any pairing by index.
    static std::vector<std::pair<const LinkData*, eng::Vec2>> diffs;
    candidates.clear();
    diffs.clear();
    for (const auto& room : tileList) {
      const NodeList& facing = Nodes(*room, Opposite(side));
      eng::Vec2 diff;
      // A room is not hung directly on another of the same name.
      if (room->name == tile.name || facing.empty() || !FindNode(nodes, facing, side, diff)) continue;
      auto link = std::make_shared<LinkData>();
      link->tileData = room;
      link->pos = cell;
      diffs.emplace_back(link.get(), diff);
      candidates.push_back(std::move(link));
    }
    if (candidates.empty()) continue;
    LinkPtr chosen = GetRandomTile(linkData, cell, candidates, static_cast<int>(side));
    // Frees the rejected links. The addresses left in diffs are from here on only compared, not
    // followed.
    candidates.clear();
    if (!chosen) return false;
    for (const auto& [link, diff] : diffs)
      if (link == chosen.get()) {
        chosen->locaPos = std::make_shared<MyVector3>();
        chosen->diff = std::make_shared<MyVector3>(diff.x, diff.y, 0.0f);
      }
    LinkData::Link(linkData, side, chosen);
    // The first room on a cell keeps it. A cap leaves the cell free, which is why isPassTest has
    // to look for caps through the links.
    if (!At(cell) && level_rows::TileType(*chosen->tileData) != level_rows::kCap) tilePosDic[cell] = chosen;
    findList.push_back(chosen);
  }
  return true;
}

// Narrows linkList in place, picks one entry and records it in the stage's counters and lists.
// `type` is the side of lastLink on which the room will hang. Null comes back only when the
// filters empty the list, and then none of the counters has changed.
LevelManager::LinkPtr LevelManager::GetRandomTile(const LinkPtr& lastLink, POINT pos, std::vector<LinkPtr>& linkList,
                                                  int type) {
  using level_rows::TileType;
  const int minX = Row().minX;
  const int minY = Row().minY;
  auto erase = [&](std::size_t i) { linkList.erase(linkList.begin() + static_cast<std::ptrdiff_t>(i)); };
  LinkPtr pick;

  // The end room, as soon as the stage is long enough.
  for (std::size_t i = 0; i < linkList.size();) {
    if (TileType(*linkList[i]->tileData) != level_rows::kEnd) {
      ++i;
      continue;
    }
    // With maxL 10 the end room becomes possible at nowCount 9, as the tenth room. Until then, and
    // once one exists, end rooms are erased from the list.
    if (nowCount + 1 >= maxL && !isEndCreate && !isRemoveTile(pos, *linkList[i]->tileData, type)) {
      pick = linkList[i];
      isEndCreate = true;
      break;
    }
    erase(i);
  }

  if (!pick) {
    // Both answers are taken once for the whole list, so all elite candidates share a single
    // random threshold.
    const bool elite = isCanCreateElite(pos);
    const bool portal = isCreatePortal(lastLink, pos);
    std::vector<LinkPtr> portals;
    bool capSeen = false;
    for (std::size_t i = 0; i < linkList.size();) {
      const TileData& room = *linkList[i]->tileData;
      const int kind = TileType(room);
      if (kind == level_rows::kCap) {
        capSeen = true;
        // At the left limit a cap is taken at once, without the closing test further down.
        if (pos.x <= minX) {
          pick = linkList[i];
          break;
        }
      } else if (kind == level_rows::kStart) {
        erase(i);
        continue;
      } else if (kind == level_rows::kElite) {
        if (elite && !isRemoveTile(pos, room, type)) {
          pick = linkList[i];
          break;
        }
        erase(i);
        continue;
      } else if (kind == level_rows::kPortal) {
        // A portal room with a back opening needs a free column to its left: with minX 0 it is
        // refused at x 1, since 1 - 1 is not above 0, and allowed at x 2.
        if (portal && !(!room.back.empty() && pos.x - 1 <= minX) && !isRemoveTile(pos, room, type)) {
          portals.push_back(linkList[i]);
        } else {
          erase(i);
          continue;
        }
      }
      ++i;
    }

    if (capSeen) {
      // Once the length is reached and the end room stands, only caps remain and the open sides
      // get closed. Before that caps are dropped, except that the last candidate stays: two caps
      // alone shrink to one cap, not to none.
      if (nowCount >= maxL && isEndCreate) {
        std::erase_if(linkList, [](const LinkPtr& l) { return TileType(*l->tileData) != level_rows::kCap; });
      } else {
        for (std::size_t i = 0; i < linkList.size() && linkList.size() > 1;) {
          if (TileType(*linkList[i]->tileData) == level_rows::kCap)
            erase(i);
          else
            ++i;
        }
      }
    }

    // Drops ordinary rooms whose back or down opening would lead past the stage's limits or clash
    // with a neighbour. The size test keeps the last candidate even if it fails, so this pass
    // cannot empty the list.
    for (std::size_t i = 0; i < linkList.size() && linkList.size() > 1;) {
      const TileData& room = *linkList[i]->tileData;
      if (TileType(room) >= level_rows::kElite) {
        ++i;
        continue;
      }
      const bool hasBack = !room.back.empty();
      // A room hung on a front side has its back opening towards its parent. On the other sides
      // that opening leads to a new cell, which needs Back() and a column of at least 0.
      const bool drop = (type != static_cast<int>(Dir::FRONT) && hasBack && !(pos.x - 1 >= 0 && Back())) ||
                        (hasBack && pos.x - 1 < minX) || (!room.down.empty() && pos.y - 1 < minY) ||
                        isRemoveTile(pos, room, type);
      if (drop)
        erase(i);
      else
        ++i;
    }

    // Prefers rooms not used yet. `left` follows the list size, so if three ordinary rooms have
    // all been used, the third still remains.
    std::size_t left = linkList.size();
    for (std::size_t i = 0; i < linkList.size();) {
      const TileData& room = *linkList[i]->tileData;
      if (left > 1 && TileType(room) < level_rows::kElite &&
          std::find(useTileList.begin(), useTileList.end(), room.name) != useTileList.end()) {
        erase(i);
        --left;
      } else {
        ++i;
      }
    }

    // A portal gathered above takes precedence over the random choice below.
    if (portal && !portals.empty())
      pick = portals[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(portals.size())))];
    if (!pick) {
      if (linkList.empty()) return nullptr;
      pick = linkList[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(linkList.size())))];
    }
  }

  // Indices use the number the room is about to get: with nowCount 6 an elite room is stored as 7.
  // isCreatePortal counts on the same scale, so ++nowCount must come after this.
  const int kind = TileType(*pick->tileData);
  if (kind == level_rows::kElite) {
    eliteIndex = nowCount + 1;
    elitePos = pos;
  } else if (kind == level_rows::kPortal) {
    portaList.push_back(nowCount + 1);
    portaPosList.push_back(pos);
  }
  if (std::find(useTileList.begin(), useTileList.end(), pick->tileData->name) == useTileList.end())
    useTileList.push_back(pick->tileData->name);
  linkDataList.push_back(pick);
  ++nowCount;
  return pick;
}

// At most one elite room, with -1 meaning none yet. The threshold is rolled anew on each call:
// with maxL 10 it lies between 3 and 7, so column 3 is too early and column 8 always qualifies.
bool LevelManager::isCanCreateElite(POINT pos) {
  if (eliteIndex != -1) return false;
  const float r = eng::Random::Range(0.3f, 0.7f);
  return r * static_cast<float>(maxL) < static_cast<float>(pos.x);
}

namespace {

// Rooms reachable from `from` until the first portal room, which ends the walk uncounted.
int ReachCount(const LevelManager::LinkPtr& from) {
  // The `seen` list stops the walk from circling, as links can lead back to a visited room.
  std::vector<const LevelLinkData*> seen;
  std::vector<LevelManager::LinkPtr> stack{from};
  int count = 0;
  while (!stack.empty()) {
    LevelManager::LinkPtr link = std::move(stack.back());
    stack.pop_back();
    if (!link || std::find(seen.begin(), seen.end(), link.get()) != seen.end()) continue;
    seen.push_back(link.get());
    if (level_rows::TileType(*link->tileData) == level_rows::kPortal) return count;
    ++count;
    // Front is pushed last and so walked first. The order affects the result, because the first
    // portal met ends the whole walk.
    for (const LevelLinkData::Ref* side : {&link->down, &link->top, &link->back, &link->front})
      if (auto next = side->get()) stack.push_back(std::move(next));
  }
  return count;
}

}  // namespace

// Decides whether the next room, number n, may be a portal. Without Back() and with portals at 3
// and 6, n = 8 fails the spacing test (8 - 6 = 2) and n = 9 passes; a parent with a dirCount above
// 2 passes at any n.
bool LevelManager::isCreatePortal(const LinkPtr& lastLink, POINT pos) {
  const int n = nowCount + 1;
  bool answer = false;
  if (portaList.empty())
    answer = n > 2;
  else if (Back())
    answer = ReachCount(lastLink) > 2;
  else
    answer = dirCount(*lastLink->tileData) > 2 ||
             std::all_of(portaList.begin(), portaList.end(), [n](int p) { return n - p > 2; });
  // From here the elite room can only turn the answer to true, not back to false. With no portal
  // yet the minimum stays at the largest int and passes its test.
  if (eliteIndex == -1) return answer;
  if (Back()) {
    int d = std::numeric_limits<int>::max();
    for (const POINT& p : portaPosList) d = std::min(d, p - elitePos);
    if (d > 1 && (pos - elitePos) < 3) answer = true;
  } else {
    int m = std::numeric_limits<int>::max();
    for (int p : portaList) m = std::min(m, p - eliteIndex);
    if (m > 3 && n - eliteIndex < 3) answer = true;
  }
  return answer;
}

// True means the room must not stand at pos. It compares first openings with the recorded
// neighbours to the left, above and below; an extent of 0 skips the comparison for that side.
bool LevelManager::isRemoveTile(POINT pos, const TileData& tileData, int type) {
  if (!Back()) return false;
  if (pos.y - 1 < Row().minY && !tileData.down.empty()) return true;
  const Dir side = static_cast<Dir>(type);
  // Front is left out because there the room on the left is the parent, whose openings FindNode
  // has already matched.
  if (side == Dir::TOP || side == Dir::DOWN || side == Dir::BACK) {
    const float e = FirstExtent(tileData, Dir::BACK);
    if (!tileData.back.empty() && e != 0.0f)
      if (const LinkPtr* left = At({pos.x - 1, pos.y})) {
        const TileData& room = *(*left)->tileData;
        if (room.front.empty() || e != FirstExtent(room, Dir::FRONT)) return true;
      }
  }
  const float up = FirstExtent(tileData, Dir::TOP);
  if (!tileData.top.empty() && up != 0.0f)
    if (const LinkPtr* above = At({pos.x, pos.y + 1})) {
      const TileData& room = *(*above)->tileData;
      if (room.down.empty() || up != FirstExtent(room, Dir::DOWN)) return true;
    }
  const float down = FirstExtent(tileData, Dir::DOWN);
  const LinkPtr* below = At({pos.x, pos.y - 1});
  if (!tileData.down.empty() && down != 0.0f && below) {
    const TileData& room = *(*below)->tileData;
    if (room.top.empty() || down != FirstExtent(room, Dir::TOP)) return true;
  }
  if (!below) return false;
  const TileData& floor = *(*below)->tileData;
  if (floor.top.empty()) return true;
  // Also rejects a room without a down opening above one that has a top opening, since 0 differs
  // from the floor's extent.
  return down != FirstExtent(floor, Dir::TOP);
}

// True is the failing result, despite the name: some opening has no recorded neighbour or one of
// another extent. Neighbours are looked up by cell, so rooms that touch without being linked are
// compared too.
bool LevelManager::isPassTest() {
  bool failed = false;
  for (const LinkPtr& link : linkDataList) {
    if (level_rows::TileType(*link->tileData) == level_rows::kCap || link->pos.x == 1 || link->pos.y == 0) continue;
    for (Dir side : {Dir::BACK, Dir::DOWN, Dir::TOP, Dir::FRONT}) {
      // A side closed by a cap counts as settled; the cell lookup below would not find the cap.
      if (auto next = link->Side(side).get(); next && level_rows::TileType(*next->tileData) == level_rows::kCap)
        continue;
      if (Nodes(*link->tileData, side).empty()) continue;
      const POINT step = Step(side);
      const LinkPtr* facing = At({link->pos.x + step.x, link->pos.y + step.y});
      if (!facing || FirstExtent(*link->tileData, side) != FirstExtent(*(*facing)->tileData, Opposite(side)))
        failed = true;
    }
  }
  return failed;
}
