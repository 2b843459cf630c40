#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"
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
  // Everything the vertices below were made from; while it stays the same (a still camera over
  // an unchanged map) the kept batch is drawn again as it is.
  struct Inputs {
    Color tint;
    const Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    int sheetX = 0, sheetY = 0, columns = 0, tileRows = 0, tilePixels = 0;
    Vec3 viewCentre;
    float pixelsPerUnit = 0;
    int width = 0, height = 0;
    bool operator==(const Inputs&) const;
    bool SameSheet(const Inputs&) const;
  };
  Inputs made_;
  bool madeValid_ = false;
  // The grid's world map (TransformPoint's own sums) and the local values of the chain of
  // transforms, from this one up to the root, that it was worked out from: equal values along
  // the chain give the same sums, whichever objects hold them.
  struct Link {
    Vec3 position, scale;
    Quat rotation;
  };
  std::vector<Link> chain_;
  Vec3 o_, ex_, ey_;
  bool SameChain() const;
  // Texture corners (u0, v0) and (u1, v1) of each square of the sheet, for the sheet in `uvsOf_`.
  std::vector<Vec2> tileUvs_;
  Inputs uvsOf_;
  bool uvsValid_ = false;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace eng
