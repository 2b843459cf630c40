#include "engine/render/tile_map.hpp"

#include <algorithm>
#include <climits>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

int TilePalette::Find(char c) const {
  for (const auto& [ch, tile] : entries)
    if (ch == c) return tile;
  return -1;
}

bool TileMap::HasCell(int x, int y, int z) const { return GetCell(x, y, z) != kNoTile; }

int TileMap::GetCell(int x, int y, int z) const {
  if (z != 0) return kNoTile;
  EnsureLoaded();
  auto it = cells_.find(Key(x, y));
  return it == cells_.end() ? kNoTile : it->second;
}

void TileMap::SetCell(int x, int y, int z, int tile) {
  if (z != 0) return;
  EnsureLoaded();
  std::uint64_t key = Key(x, y);
  if (tile < 0) {
    if (cells_.erase(key) == 0) return;
  } else {
    auto [it, added] = cells_.try_emplace(key, tile);
    if (!added) {
      if (it->second == tile) return;
      it->second = tile;
    }
  }
  boundsDirty_ = true;
  ++version_;
}

CellBounds TileMap::cellBounds() const {
  EnsureLoaded();
  if (!boundsDirty_) return bounds_;
  boundsDirty_ = false;
  if (cells_.empty()) {
    bounds_ = CellBounds{origin, {0, 0}};
    return bounds_;
  }
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (const auto& [key, tile] : cells_) {
    int x = static_cast<int>(static_cast<std::uint32_t>(key >> 32));
    int y = static_cast<int>(static_cast<std::uint32_t>(key & 0xFFFFFFFFu));
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  // In 64 bits: a map spanning the whole int range must not overflow.
  auto span = [](int lo, int hi) {
    return static_cast<int>(std::min<long long>(static_cast<long long>(hi) - lo + 1, INT_MAX));
  };
  bounds_ = CellBounds{{minX, minY}, {span(minX, maxX), span(minY, maxY)}};
  return bounds_;
}

std::size_t TileMap::CellCount() const {
  EnsureLoaded();
  return cells_.size();
}

std::vector<std::pair<CellPos, int>> TileMap::Cells() const {
  std::vector<std::pair<CellPos, int>> out;
  Cells(out);
  return out;
}

void TileMap::Cells(std::vector<std::pair<CellPos, int>>& out) const {
  EnsureLoaded();
  out.clear();
  out.reserve(cells_.size());
  for (const auto& [key, tile] : cells_)
    out.push_back({{static_cast<int>(static_cast<std::uint32_t>(key >> 32)),
                    static_cast<int>(static_cast<std::uint32_t>(key & 0xFFFFFFFFu))},
                   tile});
}

void TileMap::LoadRows() {
  loaded_ = true;
  cells_.clear();
  std::string missing;
  int rowCount = static_cast<int>(std::min<std::size_t>(rows.size(), 1 << 20));
  for (int r = 0; r < rowCount; ++r) {
    const std::string& row = rows[static_cast<std::size_t>(r)];
    int y = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(origin.y) + (rowCount - 1 - r), INT_MIN, INT_MAX));
    int columns = static_cast<int>(std::min<std::size_t>(row.size(), 1 << 20));
    for (int c = 0; c < columns; ++c) {
      char ch = row[static_cast<std::size_t>(c)];
      if (ch == '.' || ch == ' ') continue;
      int tile = palette.Find(ch);
      if (tile < 0) {
        if (missing.find(ch) == std::string::npos) missing.push_back(ch);
        continue;
      }
      int x = static_cast<int>(std::clamp<long long>(static_cast<long long>(origin.x) + c, INT_MIN, INT_MAX));
      cells_[Key(x, y)] = tile;
    }
  }
  if (!missing.empty()) {
    std::string where = sceneObject() ? sceneObject()->name : std::string("?");
    LogError("TileMap on \"" + where + "\": characters \"" + missing + "\" are not in the palette; left empty");
  }
  boundsDirty_ = true;
  ++version_;
}

void TileMap::EnsureLoaded() const {
  // Cells come from the authored rows the first time anyone looks; a const read may do it.
  if (!loaded_) const_cast<TileMap*>(this)->LoadRows();
}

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
  out = {v[0], v[1]};
  return true;
}

}  // namespace eng
