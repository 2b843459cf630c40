#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/type_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

/// A whole-number cell coordinate or cell count.
struct CellPos {
  int x = 0, y = 0;
  constexpr bool operator==(const CellPos&) const = default;
};

/// The painted part of a map: the lowest painted cell and the number of columns and rows.
struct CellBounds {
  CellPos min;
  CellPos size;
};

/// Which tile each row character stands for. Characters missing from it, '.' and ' ' are empty.
struct TilePalette {
  std::vector<std::pair<char, int>> entries;
  /// The tile id of `c`; -1 when it paints nothing.
  int Find(char c) const;
};

/// A grid of cells, each holding a tile id, one world unit per cell: cell (x, y) covers local
/// [x, x+1] by [y, y+1]. Rooms are authored as rows of characters, top row first, with a
/// palette, so a room can be read and edited in the scene file:
///
///   {"type": "TileMap", "fields": {
///     "origin": [0, 0],                  bottom-left character's cell
///     "rows": ["#######",                top row
///              "#.....#",
///              "#######"],               bottom row, at origin's y
///     "palette": {"#": 0, "=": 1}}}      character -> tile id in the view's sheet
///
/// Only layer z = 0 exists. The cells are read from `rows` on first use; cells set while
/// playing live in the component, not in `rows` (LoadRows reads changed rows again).
class TileMap : public Component {
 public:
  static constexpr int kNoTile = -1;

  std::vector<std::string> rows;
  TilePalette palette;
  CellPos origin;
  /// Tint of every tile, alpha included.
  Color color = Color::White();

  /// True when cell (x, y) on layer z holds a tile.
  bool HasCell(int x, int y, int z = 0) const;
  /// The tile id at a cell, or kNoTile.
  int GetCell(int x, int y, int z = 0) const;
  /// Paints a cell; kNoTile (or any negative id) clears it.
  void SetCell(int x, int y, int z, int tile);
  void ClearCell(int x, int y, int z = 0) { SetCell(x, y, z, kNoTile); }
  /// Bounds of the painted cells; size 0 by 0 at the origin when nothing is painted.
  CellBounds cellBounds() const;
  std::size_t CellCount() const;
  /// Every painted cell, in no fixed order.
  std::vector<std::pair<CellPos, int>> Cells() const;
  /// Cells() into `out` (cleared first), for callers that keep the list from frame to frame.
  void Cells(std::vector<std::pair<CellPos, int>>& out) const;
  /// Replaces every cell by what `rows` and `palette` say; characters the palette lacks are
  /// logged once per map and left empty.
  void LoadRows();
  /// Bumped by every change of cells, so colliders and views know when to rebuild.
  std::uint32_t version() const { return version_; }

 private:
  static std::uint64_t Key(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
  }
  using CellTable = std::unordered_map<std::uint64_t, int>;
  void EnsureLoaded() const;
  /// Reads the rows into `table`, gathering the characters the palette lacks into `missing`.
  void ReadRows(CellTable& table, std::string& missing) const;
  const CellTable& Table() const;
  /// The cells to change: a copy of its own first while they are shared.
  CellTable& OwnTable();
  /// The table of these rows, palette and origin that other maps read already, or a new one
  /// kept for the next.
  std::shared_ptr<CellTable> SharedTable(std::string& missing, CellBounds& bounds) const;
  /// The bounds of the cells of `table`; its origin and no size when it is empty.
  CellBounds BoundsOf(const CellTable& table) const;

  /// Null until the first read or change. Maps first read from the same rows, palette and
  /// origin (the copies of one room) share one table, read only, until one changes a cell: a
  /// room is built many times while the stage generates and most of its maps never change.
  mutable std::shared_ptr<CellTable> cells_;
  mutable bool loaded_ = false;
  mutable bool boundsDirty_ = true;
  mutable CellBounds bounds_;
  std::uint32_t version_ = 1;
};

/// {"#": 0, "=": 1}: one-character keys to tile ids 0 or more.
template <>
struct FieldCodec<TilePalette> {
  static bool Read(const Json& j, TilePalette& out, FieldLoadContext& ctx);
};
/// [x, y] in whole numbers.
template <>
struct FieldCodec<CellPos> {
  static bool Read(const Json& j, CellPos& out, FieldLoadContext& ctx);
};

}  // namespace eng
