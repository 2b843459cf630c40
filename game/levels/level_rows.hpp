#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "game/levels/level_graph.hpp"

/// The room kinds of the `Levels` table as the generator reads them, kept per catalogue room so
/// the choice rules do not look a row up by name at every test.
namespace level_rows {

inline constexpr int kStart = 0;
inline constexpr int kElite = 4;
inline constexpr int kPortal = 5;
inline constexpr int kCap = 10;
inline constexpr int kEnd = 100;
/// A room without a `Levels` row.
inline constexpr int kMissing = -1;

/// The room's `tileType`, or kMissing (then noted in `Missing()`).
int TileType(const LevelTileData& tile);
/// Remembers the kinds of a freshly read room list.
void Remember(const std::vector<std::shared_ptr<LevelTileData>>& rooms);
/// Names of rooms met without a row since the last `Remember` or `Clear`.
std::vector<std::string>& Missing();
void Clear();

}  // namespace level_rows
