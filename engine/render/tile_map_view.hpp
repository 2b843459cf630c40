#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/tile_map.hpp"

namespace eng {

/// Draws the TileMap on its object. Tile id n is the n-th square of `tilePixels` in `sheet`,
/// left to right then top to bottom. Without a sheet each cell is a flat quad of the tint.
/// Cells follow the object's full transform, so rotated and mirrored maps draw right.
class TileMapView : public Drawable {
 public:
  std::shared_ptr<Sprite> sheet;
  int tilePixels = 16;
  /// Multiplied with the map's own tint.
  Color color = Color::White();

  void Draw(const RenderContext& ctx) override;
  /// Cells drawn in the last Draw, after culling.
  int lastCellsDrawn() const { return lastCellsDrawn_; }

 private:
  int lastCellsDrawn_ = 0;
  // The map's cells as of its version `cellsVersion_`, read again only when the map changes.
  std::vector<std::pair<CellPos, int>> cells_;
  HandleId cellsOf_;
  std::uint32_t cellsVersion_ = 0;
};

}  // namespace eng
