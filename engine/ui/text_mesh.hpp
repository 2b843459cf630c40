#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/font_atlas.hpp"
#include "engine/ui/text_layout.hpp"

namespace eng {

/// One glyph's quad in the layout's box: pixels from its top left, y down.
struct TextQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  Color color;
  int texture = 0;  // index into TextMesh::textures
};

/// The quads of a laid-out text, grouped by atlas page (quads of one page are contiguous, in
/// page order), so each page is one draw. Holds its pages, so it stays drawable after the atlas
/// starts over; it is stale once `atlasEpoch` differs from the atlas's.
struct TextMesh {
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<TextQuad> quads;
  std::uint32_t atlasEpoch = 0;
};

/// Builds the quads of `layout`, rasterising glyphs the atlas lacks. Glyphs without a colour
/// tag take `color`; tagged ones keep their colour with its alpha times `color`'s, so fading a
/// label fades its coloured words too. Reuses `out`'s storage.
void BuildTextMesh(const TextLayout& layout, Color color, GlyphAtlas& atlas, TextMesh& out);

}  // namespace eng
