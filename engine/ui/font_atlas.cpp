/*
 * Caches rasterised glyphs and packs them into shared page textures. Get looks a glyph up by face
 * and code; on a miss it rasterises the bitmap, asks Place for a spot, copies the coverage in and
 * stores the texture coordinates. When Place finds no room, Get clears the atlas and tries once
 * more, so page indices and coordinates hold for one epoch only.
 */
#include "engine/ui/font_atlas.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/font_face.hpp"

namespace eng {
namespace {
// Clear pixels around every glyph, so bilinear sampling never bleeds a neighbour in.
constexpr int kPadding = 1;
}  // namespace

// At least one page is allowed, so a glyph that fits a page can always be placed right after
// Clear.
GlyphAtlas::GlyphAtlas(int pageSide, int maxPages)
    : pageSide_(std::max(16, pageSide)), maxPages_(std::max(1, maxPages)) {}

void GlyphAtlas::Clear() {
  pages_.clear();
  pageFloor_.clear();
  shelves_.clear();
  glyphs_.clear();
  ++epoch_;
}

// Shelf packing: a glyph goes on the lowest-waste shelf tall enough for it, else on a new shelf,
// else on a new page.
bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
  if (w > pageSide_ || h > pageSide_) return false;
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    // A shelf may be about a quarter taller than the glyph: for h = 20, heights 20 to 27 qualify.
    // Taller ones are passed over to limit wasted rows.
    if (s.height < h || s.height > h + h / 4 + 2 || s.x + w > pageSide_) continue;
    if (!best || s.height < best->height) best = &s;
  }
  if (!best) {
    int target = -1;
    for (int p = 0; p < PageCount(); ++p)
      if (pageFloor_[static_cast<std::size_t>(p)] + h <= pageSide_) {
        target = p;
        break;
      }
    if (target < 0) {
      if (PageCount() >= maxPages_) return false;
      // White everywhere, so bilinear filtering at a glyph's edge fades its alpha, not its colour.
      RgbaImage blank;
      blank.width = blank.height = pageSide_;
      blank.pixels.resize(static_cast<std::size_t>(pageSide_) * pageSide_ * 4, 255);
      for (std::size_t i = 3; i < blank.pixels.size(); i += 4) blank.pixels[i] = 0;
      auto texture = std::make_shared<Texture>(std::move(blank));
      texture->name = "glyph atlas";
      texture->filter = TextureFilter::Bilinear;
      pages_.push_back(std::move(texture));
      pageFloor_.push_back(0);
      target = PageCount() - 1;
    }
    int& floor = pageFloor_[static_cast<std::size_t>(target)];
    shelves_.push_back(Shelf{target, floor, h, 0});
    floor += h;
    // Taken after push_back, which may move the shelves.
    best = &shelves_.back();
  }
  page = best->page;
  x = best->x;
  y = best->y;
  best->x += w;
  return true;
}

const AtlasGlyph& GlyphAtlas::Get(FontFace& face, char32_t code) {
  const std::uint64_t key = (static_cast<std::uint64_t>(face.id()) << 32) | code;
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return found->second;

  AtlasGlyph glyph;
  GlyphBitmap bitmap;
  ++rasterised_;
  // The size check keeps the copy loop below inside the alpha buffer.
  if (face.Rasterise(code, bitmap) && bitmap.width > 0 && bitmap.height > 0 &&
      bitmap.alpha.size() == static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)) {
    const int w = bitmap.width + 2 * kPadding, h = bitmap.height + 2 * kPadding;
    int page = 0, x = 0, y = 0;
    bool placed = Place(w, h, page, x, y);
    // A glyph larger than a page would not fit an empty atlas either, so it must not cost the
    // others their places.
    if (!placed && w <= pageSide_ && h <= pageSide_) {
      if (!reportedFull_) Log("fonts: the glyph atlas is full; starting it over");
      reportedFull_ = true;
      Clear();
      placed = Place(w, h, page, x, y);
    }
    if (placed) {
      Texture& t = *pages_[static_cast<std::size_t>(page)];
      for (int row = 0; row < bitmap.height; ++row)
        for (int col = 0; col < bitmap.width; ++col) {
          const std::uint8_t a = bitmap.alpha[static_cast<std::size_t>(row) * bitmap.width + col];
          // Zero coverage needs no write, since a new page is already transparent white.
          if (a) t.SetPixel(x + kPadding + col, y + kPadding + row, Color(1, 1, 1, a / 255.0f));
        }
      t.Apply();
      const float side = static_cast<float>(pageSide_);
      glyph.page = page;
      glyph.left = bitmap.left;
      glyph.top = bitmap.top;
      glyph.width = bitmap.width;
      glyph.height = bitmap.height;
      // The coordinates leave out the padding: a 10 pixel wide glyph placed at x = 0 on a 1024
      // page spans 1/1024 to 11/1024.
      glyph.u0 = static_cast<float>(x + kPadding) / side;
      glyph.v0 = static_cast<float>(y + kPadding) / side;
      glyph.u1 = static_cast<float>(x + kPadding + bitmap.width) / side;
      glyph.v1 = static_cast<float>(y + kPadding + bitmap.height) / side;
    }
  }
  // Failed and blank glyphs are stored too, with page -1, so they are not rasterised again before
  // the next Clear.
  return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace eng
