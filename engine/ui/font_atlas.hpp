#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.hpp"

namespace eng {

class FontFace;

/// Where a glyph's pixels are: a page of the atlas and its place there. Page -1 has nothing to
/// draw (a space, or a glyph that cannot be drawn).
struct AtlasGlyph {
  int page = -1;
  int left = 0, top = 0;  // the bitmap's top left from the pen, `top` pixels above the baseline
  int width = 0, height = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

/// Rasterised glyphs of every face and size, packed into shared page textures (white with
/// coverage as alpha, so a vertex colour tints them). A glyph is rasterised once, on first use;
/// pages only grow, so texture coordinates already handed out stay valid. When the page budget
/// is spent the atlas starts over empty and bumps its epoch: meshes built under an older epoch
/// must be rebuilt, while the old pages live on in the meshes that still hold them.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(int pageSide = 1024, int maxPages = 8);

  /// The glyph of `code` in `face`, rasterised and packed on first use. The reference lives
  /// until the next call.
  const AtlasGlyph& Get(FontFace& face, char32_t code);
  const std::shared_ptr<Texture>& Page(int index) const { return pages_[static_cast<std::size_t>(index)]; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  /// Bumped every time the atlas starts over.
  std::uint32_t Epoch() const { return epoch_; }
  /// How many glyphs were rasterised so far, over every epoch (tests and benchmarks).
  std::uint64_t RasterisedCount() const { return rasterised_; }
  /// Drops every page and glyph and bumps the epoch.
  void Clear();

 private:
  struct Shelf {
    int page, y, height, x;
  };
  bool Place(int w, int h, int& page, int& x, int& y);

  int pageSide_;
  int maxPages_;
  std::uint32_t epoch_ = 1;
  std::uint64_t rasterised_ = 0;
  bool reportedFull_ = false;
  std::vector<std::shared_ptr<Texture>> pages_;
  std::vector<int> pageFloor_;  // first free row of each page
  std::vector<Shelf> shelves_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace eng
