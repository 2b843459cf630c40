/*
 * Turns a map's authored rows of characters into a sparse hash table of painted cells, and answers
 * reads and edits against it. The cell accessors first pass through EnsureLoaded, which parses the
 * rows once through LoadRows. A first parse goes through a process-wide, mutex-guarded list, so
 * maps with equal rows, palette and origin hold one table between them. An edit goes through
 * OwnTable, which copies the table while others hold it, then marks the bounds stale and raises
 * the version. The codecs at the end read palettes and cell positions from JSON.
 */
#include "engine/render/tile_map.hpp"

#include <algorithm>
#include <climits>
#include <mutex>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

int TilePalette::Find(char c) const {
  // The first entry wins when a character is listed twice.
  for (const auto& [ch, tile] : entries)
    if (ch == c) return tile;
  return -1;
}

bool TileMap::HasCell(int x, int y, int z) const { return GetCell(x, y, z) != kNoTile; }

const TileMap::CellTable& TileMap::Table() const {
  static const CellTable none;
  return cells_ ? *cells_ : none;
}

TileMap::CellTable& TileMap::OwnTable() {
  // The copy keeps the order of the shared table, so the cells come out as they would have.
  if (!cells_)
    cells_ = std::make_shared<CellTable>();
  else if (cells_.use_count() > 1)
    cells_ = std::make_shared<CellTable>(*cells_);
  return *cells_;
}

int TileMap::GetCell(int x, int y, int z) const {
  if (z != 0) return kNoTile;
  EnsureLoaded();
  // Taken after EnsureLoaded, since loading replaces the table.
  const CellTable& table = Table();
  auto it = table.find(Key(x, y));
  return it == table.end() ? kNoTile : it->second;
}

void TileMap::SetCell(int x, int y, int z, int tile) {
  if (z != 0) return;
  EnsureLoaded();
  std::uint64_t key = Key(x, y);
  const CellTable& seen = Table();
  // Looking before calling OwnTable lets a write that changes nothing return without copying a
  // shared table or raising the version. The iterator belongs to the table seen here, perhaps not
  // to the copy, so the edits below go by key.
  auto it = seen.find(key);
  if (tile < 0) {
    if (it == seen.end()) return;
    OwnTable().erase(key);
  } else {
    if (it != seen.end() && it->second == tile) return;
    OwnTable()[key] = tile;
  }
  boundsDirty_ = true;
  ++version_;
}

CellBounds TileMap::cellBounds() const {
  EnsureLoaded();
  if (!boundsDirty_) return bounds_;
  boundsDirty_ = false;
  bounds_ = BoundsOf(Table());
  return bounds_;
}

CellBounds TileMap::BoundsOf(const CellTable& table) const {
  if (table.empty()) return CellBounds{origin, {0, 0}};
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (const auto& [key, tile] : table) {
    // Going through 32 unsigned bits restores the sign: x = -1 is stored as 0xFFFFFFFF in the
    // upper half and comes back as -1.
    int x = static_cast<int>(static_cast<std::uint32_t>(key >> 32));
    int y = static_cast<int>(static_cast<std::uint32_t>(key & 0xFFFFFFFFu));
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  // In 64 bits: a map spanning the whole int range must not overflow.
  auto span = [](int lo, int hi) {
    // Both ends count, so columns -2 to 3 give 3 + 2 + 1 = 6. A span too wide for int is cut to
    // INT_MAX.
    return static_cast<int>(std::min<long long>(static_cast<long long>(hi) - lo + 1, INT_MAX));
  };
  return CellBounds{{minX, minY}, {span(minX, maxX), span(minY, maxY)}};
}

std::size_t TileMap::CellCount() const {
  EnsureLoaded();
  return Table().size();
}

std::vector<std::pair<CellPos, int>> TileMap::Cells() const {
  std::vector<std::pair<CellPos, int>> out;
  Cells(out);
  return out;
}

void TileMap::Cells(std::vector<std::pair<CellPos, int>>& out) const {
  EnsureLoaded();
  const CellTable& table = Table();
  out.clear();
  out.reserve(table.size());
  for (const auto& [key, tile] : table)
    out.push_back({{static_cast<int>(static_cast<std::uint32_t>(key >> 32)),
                    static_cast<int>(static_cast<std::uint32_t>(key & 0xFFFFFFFFu))},
                   tile});
}

void TileMap::ReadRows(CellTable& table, std::string& missing) const {
  int rowCount = static_cast<int>(std::min<std::size_t>(rows.size(), 1 << 20));
  for (int r = 0; r < rowCount; ++r) {
    const std::string& row = rows[static_cast<std::size_t>(r)];
    // The last row read lies at origin.y and the first one highest: with three rows and origin.y =
    // 5, they get y = 7, 6 and 5.
    int y = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(origin.y) + (rowCount - 1 - r), INT_MIN, INT_MAX));
    int columns = static_cast<int>(std::min<std::size_t>(row.size(), 1 << 20));
    for (int c = 0; c < columns; ++c) {
      char ch = row[static_cast<std::size_t>(c)];
      // Tested before the palette, so these two stay empty even if a palette lists them.
      if (ch == '.' || ch == ' ') continue;
      int tile = palette.Find(ch);
      if (tile < 0) {
        if (missing.find(ch) == std::string::npos) missing.push_back(ch);
        continue;
      }
      int x = static_cast<int>(std::clamp<long long>(static_cast<long long>(origin.x) + c, INT_MIN, INT_MAX));
      table[Key(x, y)] = tile;
    }
  }
}

namespace {

// Only narrows the search in SharedTable, which still compares the full values, so a collision
// costs time but cannot mix up two maps. Palette order counts in both.
std::size_t HashRows(const std::vector<std::string>& rows, const TilePalette& palette, CellPos origin) {
  std::size_t h = std::hash<std::uint64_t>()((static_cast<std::uint64_t>(static_cast<std::uint32_t>(origin.x)) << 32) |
                                             static_cast<std::uint32_t>(origin.y));
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  for (const auto& row : rows) mix(std::hash<std::string_view>()(row));
  for (const auto& [ch, tile] : palette.entries)
    mix(static_cast<std::size_t>(static_cast<unsigned char>(ch)) * 31u + static_cast<std::size_t>(tile));
  return h;
}

}  // namespace

std::shared_ptr<TileMap::CellTable> TileMap::SharedTable(std::string& missing, CellBounds& bounds) const {
  // One reading of a map's rows, for the maps that read the same ones later.
  struct SharedReading {
    std::vector<std::string> rows;
    std::vector<std::pair<char, int>> palette;
    CellPos origin;
    std::shared_ptr<CellTable> table;
    CellBounds bounds;
    std::string missing;
  };
  // Rooms may be read while assets load on another thread.
  static std::mutex guard;
  // Distinct readings are few (the rooms' maps); past the bound the list starts again.
  static std::unordered_multimap<std::size_t, SharedReading> readings;
  constexpr std::size_t kMaxReadings = 1024;
  const std::size_t hash = HashRows(rows, palette, origin);
  std::lock_guard<std::mutex> lock(guard);
  auto [from, to] = readings.equal_range(hash);
  for (auto it = from; it != to; ++it) {
    const SharedReading& seen = it->second;
    if (seen.origin == origin && seen.palette == palette.entries && seen.rows == rows) {
      // Handed back with the table so that each map sharing it can still log its own warning.
      missing = seen.missing;
      bounds = seen.bounds;
      return seen.table;
    }
  }
  auto table = std::make_shared<CellTable>();
  ReadRows(*table, missing);
  bounds = BoundsOf(*table);
  // Maps already holding a table keep it alive through their own pointer; only reuse by later maps
  // is lost.
  if (readings.size() >= kMaxReadings) readings.clear();
  readings.emplace(hash, SharedReading{rows, palette.entries, origin, table, bounds, missing});
  return table;
}

void TileMap::LoadRows() {
  loaded_ = true;
  std::string missing;
  if (cells_) {
    // Read before: read again into its own table, as always.
    CellTable& table = OwnTable();
    // Drops edits made by SetCell as well as the old authored cells.
    table.clear();
    ReadRows(table, missing);
    boundsDirty_ = true;
  } else {
    // The bounds arrive with the table, so a map that is never edited need not scan its cells for
    // them.
    cells_ = SharedTable(missing, bounds_);
    boundsDirty_ = false;
  }
  if (!missing.empty()) {
    std::string where = sceneObject() ? sceneObject()->name : std::string("?");
    LogError("TileMap on \"" + where + "\": characters \"" + missing + "\" are not in the palette; left empty");
  }
  ++version_;
}

void TileMap::EnsureLoaded() const {
  // Cells come from the authored rows the first time anyone looks; a const read may do it.
  if (!loaded_) const_cast<TileMap*>(this)->LoadRows();
}

// A bad entry is reported and skipped while the rest still load; only a value that is not an
// object fails the whole field. Key length is counted in bytes, so a character outside ASCII,
// which takes several in UTF-8, is refused.
bool FieldCodec<TilePalette>::Read(const Json& j, TilePalette& out, FieldLoadContext& ctx) {
  if (!j.is_object()) return false;
  out.entries.clear();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key.size() != 1 || key[0] == '.' || key[0] == ' ' || !it.value().is_number_integer() ||
        it.value().get<std::int64_t>() < 0 || it.value().get<std::int64_t>() > INT_MAX) {
      ctx.Error("TileMap.palette: \"" + key +
                "\" must be one character (not '.' or ' ') mapped to a tile id 0 or more");
      continue;
    }
    out.entries.emplace_back(key[0], static_cast<int>(it.value().get<std::int64_t>()));
  }
  return true;
}

bool FieldCodec<CellPos>::Read(const Json& j, CellPos& out, FieldLoadContext&) {
  if (!j.is_array() || j.size() != 2) return false;
  int v[2];
  for (std::size_t i = 0; i < 2; ++i) {
    if (!j[i].is_number_integer()) return false;
    auto n = j[i].get<std::int64_t>();
    if (n < INT_MIN || n > INT_MAX) return false;
    v[i] = static_cast<int>(n);
  }
  // Assigned only once both numbers have passed, so a failed read leaves the caller's value as it
  // was.
  out = {v[0], v[1]};
  return true;
}

}  // namespace eng
