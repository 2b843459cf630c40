#include "engine/render/texture_atlas.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace eng {

struct TextureAtlas::Page {
  Texture texture;
  TextureFilter filter = TextureFilter::Point;
  // Shelf packing: slots fill rows left to right, a row as tall as its tallest slot.
  int shelfY = 0, shelfH = 0, cursorX = 0;
  int live = 0;  // slots of textures still alive
  bool used = false;
};

struct TextureAtlas::Slot {
  std::shared_ptr<Page> page;
  std::uint64_t owner = 0;
  int x = 0, y = 0;  // the texture's first pixel in the page, inside the border
  std::uint32_t version = 0;
  TextureFilter filter = TextureFilter::Point;
  bool out = false;  // draws from its own texture from now on
  Slot() = default;
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  ~Slot() { Release(); }
  void Release() {
    if (page) --page->live;
    page.reset();
  }
};

namespace {

constexpr int kWhite = 4;  // a white patch at each page's top left for flat colour
constexpr float kUvSlack = 0.001f;

std::uint64_t NextAtlasId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

void ResetShelves(TextureAtlas::Page& p) {
  p.shelfY = 0;
  p.shelfH = kWhite;
  p.cursorX = kWhite;
  p.used = false;
}

}  // namespace

TextureAtlas::TextureAtlas(bool keepPixels) : keepPixels_(keepPixels), id_(NextAtlasId()) {}

TextureAtlas::~TextureAtlas() = default;

TextureAtlas::Page* TextureAtlas::PageFor(TextureFilter filter, int w, int h, int& x, int& y) {
  auto fits = [&](Page& p) {
    if (p.filter != filter) return false;
    if (p.live == 0 && p.used) ResetShelves(p);  // every texture in it is gone
    int cx = p.cursorX, sy = p.shelfY, sh = p.shelfH;
    if (cx + w > kPageSize) {
      sy += sh;
      cx = 0;
      sh = 0;
    }
    if (sy + h > kPageSize || w > kPageSize) return false;
    x = cx;
    y = sy;
    p.cursorX = cx + w;
    p.shelfY = sy;
    p.shelfH = std::max(sh, h);
    p.used = true;
    return true;
  };
  for (auto& p : pages_)
    if (fits(*p)) return p.get();
  if (static_cast<int>(pages_.size()) >= kMaxPages) return nullptr;
  auto page = std::make_shared<Page>();
  page->filter = filter;
  page->texture = keepPixels_ ? Texture(kPageSize, kPageSize) : Texture(0, 0);
  page->texture.name = "atlas page";
  page->texture.filter = filter;
  if (keepPixels_) {
    RgbaImage& img = page->texture.editImage();
    for (int yy = 0; yy < kWhite; ++yy)
      std::memset(&img.pixels[static_cast<std::size_t>(yy) * kPageSize * 4], 255, std::size_t{kWhite} * 4);
  }
  ResetShelves(*page);
  pages_.push_back(page);
  return fits(*pages_.back()) ? pages_.back().get() : nullptr;
}

std::shared_ptr<TextureAtlas::Slot> TextureAtlas::Pack(const Texture& t) {
  auto slot = std::make_shared<Slot>();
  slot->owner = id_;
  slot->version = t.version();
  slot->filter = t.filter;
  const int w = t.width(), h = t.height();
  int x = 0, y = 0;
  Page* page = PageFor(t.filter, w + 2 * kBorder, h + 2 * kBorder, x, y);
  if (!page) {
    slot->out = true;
    return slot;
  }
  for (auto& p : pages_)
    if (p.get() == page) slot->page = p;
  ++page->live;
  slot->x = x + kBorder;
  slot->y = y + kBorder;
  if (keepPixels_) {
    // The texture with its edge pixels repeated out across the border.
    RgbaImage& dst = page->texture.editImage();
    const RgbaImage& src = t.image();
    for (int yy = -kBorder; yy < h + kBorder; ++yy) {
      const int sy = std::clamp(yy, 0, h - 1);
      std::uint8_t* row = &dst.pixels[(static_cast<std::size_t>(slot->y + yy) * kPageSize + slot->x) * 4];
      const std::uint8_t* from = &src.pixels[static_cast<std::size_t>(sy) * w * 4];
      const std::uint8_t* last = from + static_cast<std::ptrdiff_t>(w - 1) * 4;
      for (std::ptrdiff_t xx = -kBorder; xx < 0; ++xx) std::memcpy(row + xx * 4, from, 4);
      std::memcpy(row, from, static_cast<std::size_t>(w) * 4);
      for (std::ptrdiff_t xx = w; xx < w + kBorder; ++xx) std::memcpy(row + xx * 4, last, 4);
    }
    page->texture.Apply();
  }
  return slot;
}

AtlasPlace TextureAtlas::White(const Texture* current) {
  Page* page = nullptr;
  for (auto& p : pages_)
    if (&p->texture == current) page = p.get();
  if (!page) {
    for (auto& p : pages_)
      if (p->filter == TextureFilter::Point) {
        page = p.get();
        break;
      }
  }
  if (!page) {
    int x = 0, y = 0;
    page = PageFor(TextureFilter::Point, 0, 0, x, y);
    if (!page) return {};
  }
  const float centre = static_cast<float>(kWhite) * 0.5f / kPageSize;
  return {&page->texture, {centre, centre}, {0, 0}};
}

AtlasPlace TextureAtlas::Place(const Texture* texture, std::span<const Vertex> vertices, BlendMode blend,
                               const Texture* current) {
  if (!texture) return blend == BlendMode::Alpha ? White(current) : AtlasPlace{};
  const AtlasPlace own{texture};
  const int w = texture->width(), h = texture->height();
  if (texture->isRenderTarget() || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return own;
  // Looked at without a reference count: the texture holds its slot.
  auto* slot = static_cast<Slot*>(texture->atlasSlot.get());
  // Packed by another backend's atlas (one made earlier in the process): moved into this one.
  if (!slot || slot->owner != id_) {
    texture->atlasSlot = Pack(*texture);
    slot = static_cast<Slot*>(texture->atlasSlot.get());
  }
  if (slot->out) return own;
  if (slot->version != texture->version() || slot->filter != texture->filter) {
    // Changed at run time: it would cost a page upload at every change.
    slot->out = true;
    slot->Release();
    return own;
  }
  for (const Vertex& v : vertices)
    if (v.uv.x < -kUvSlack || v.uv.x > 1 + kUvSlack || v.uv.y < -kUvSlack || v.uv.y > 1 + kUvSlack) return own;
  const float s = static_cast<float>(kPageSize);
  return {&slot->page->texture,
          {static_cast<float>(slot->x) / s, static_cast<float>(slot->y) / s},
          {static_cast<float>(w) / s, static_cast<float>(h) / s}};
}

}  // namespace eng
