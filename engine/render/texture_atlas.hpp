#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"

namespace eng {

/// Where a draw takes its pixels from: `texture`, with each uv mapped to offset + uv * scale.
struct AtlasPlace {
  const Texture* texture = nullptr;
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
  Vec2 Map(Vec2 uv) const { return {offset.x + uv.x * scale.x, offset.y + uv.y * scale.y}; }
};

/// Packs small textures into shared pages as they are first drawn, so draws of neighbouring
/// sprites, tiles and UI images share a texture and a backend call. A backend keeps one and
/// draws a page in place of each texture packed in it. Each texture is copied once with its
/// edges extruded into a border, so sampling by the edge of a slot reads the texture's own edge
/// as clamped sampling would. Render targets, large textures, textures whose pixels change after
/// they were packed (they leave for good) and draws with uvs outside 0..1 (wrapping) draw from
/// their own texture. Flat colour draws map onto a white patch of a page. A texture packed by
/// another atlas moves into the one drawing it.
class TextureAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxSide = 256;  ///< larger textures stay out
  static constexpr int kBorder = 2;     ///< extruded pixels around each slot
  static constexpr int kMaxPages = 8;

  /// `keepPixels` false lays slots out without copying pixels (a backend that only counts).
  explicit TextureAtlas(bool keepPixels = true);
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  /// Where a draw of `texture` (null: flat colour) with `vertices` takes its pixels from.
  /// `current` is the texture of the batch open before it, preferred for a flat colour draw.
  /// Flat colour stays flat when additive: backends draw it with the alpha blend.
  AtlasPlace Place(const Texture* texture, std::span<const Vertex> vertices, BlendMode blend,
                   const Texture* current = nullptr);
  /// The pages made so far (tests).
  int pageCount() const { return static_cast<int>(pages_.size()); }

  struct Page;
  struct Slot;

 private:
  Page* PageFor(TextureFilter filter, int w, int h, int& x, int& y);
  std::shared_ptr<Slot> Pack(const Texture& t);
  AtlasPlace White(const Texture* current);
  bool keepPixels_;
  std::uint64_t id_;
  std::vector<std::shared_ptr<Page>> pages_;
};

}  // namespace eng
