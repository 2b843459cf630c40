/*
 * Keeps room kinds in a map that Remember fills in one go. TileType answers from it while the
 * entry still belongs to the same living room, and otherwise looks the row up by name.
 */
#include "game/levels/level_rows.hpp"

#include <algorithm>

#include "game/config/configs.hpp"

namespace level_rows {
namespace {

// Keyed by address; the weak pointer tells a room freed since from a new one at its address.
struct Kind {
  std::weak_ptr<LevelTileData> room;
  int tileType = kMissing;
};

std::unordered_map<const LevelTileData*, Kind>& Kinds() {
  static std::unordered_map<const LevelTileData*, Kind> kinds;
  return kinds;
}

int Lookup(const LevelTileData& tile) {
  auto row = Configs::levels.Item(tile.name);
  if (row) return row->tileType;
  // The search keeps each missing name in the list once.
  if (std::find(Missing().begin(), Missing().end(), tile.name) == Missing().end()) Missing().push_back(tile.name);
  return kMissing;
}

}  // namespace

int TileType(const LevelTileData& tile) {
  auto it = Kinds().find(&tile);
  // An expired pointer locks to null, which never equals the address of tile, so a stale entry
  // falls through to Lookup.
  if (it != Kinds().end() && it->second.room.lock().get() == &tile) return it->second.tileType;
  return Lookup(tile);
}

void Remember(const std::vector<std::shared_ptr<LevelTileData>>& rooms) {
  // Has to come first: Lookup notes missing names during the loop, and clearing later would lose
  // them.
  Clear();
  for (const auto& room : rooms) Kinds()[room.get()] = Kind{room, Lookup(*room)};
}

std::vector<std::string>& Missing() {
  static std::vector<std::string> missing;
  return missing;
}

void Clear() {
  Kinds().clear();
  Missing().clear();
}

}  // namespace level_rows
