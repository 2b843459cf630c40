#include "engine/ui/text_mesh.hpp"

#include <algorithm>

namespace eng {

void BuildTextMesh(const TextLayout& layout, Color color, GlyphAtlas& atlas, TextMesh& out) {
  out.textures.clear();
  out.quads.clear();
  // Read before rasterising: should the atlas start over while we build, the mesh comes out
  // stale and is built again next time, while the pages it holds still draw this frame.
  out.atlasEpoch = atlas.Epoch();
  std::uint32_t epoch = atlas.Epoch();
  int lastPage = -1, lastTexture = -1;
  bool sorted = true;
  for (const PlacedGlyph& g : layout.glyphs) {
    const AtlasGlyph& a = atlas.Get(*layout.faces[static_cast<std::size_t>(g.face)], g.code);
    if (atlas.Epoch() != epoch) {
      // Pages were replaced: page indices from now on name the new ones.
      epoch = atlas.Epoch();
      lastPage = -1;
    }
    if (a.page < 0) continue;
    if (a.page != lastPage) {
      const std::shared_ptr<Texture>& page = atlas.Page(a.page);
      auto it = std::find(out.textures.begin(), out.textures.end(), page);
      const int index = static_cast<int>(it - out.textures.begin());
      if (it == out.textures.end()) out.textures.push_back(page);
      if (index < lastTexture) sorted = false;
      lastPage = a.page;
      lastTexture = index;
    }
    TextQuad q;
    q.x0 = static_cast<float>(g.x + a.left);
    q.y0 = static_cast<float>(g.baseline - a.top);
    q.x1 = q.x0 + static_cast<float>(a.width);
    q.y1 = q.y0 + static_cast<float>(a.height);
    q.u0 = a.u0;
    q.v0 = a.v0;
    q.u1 = a.u1;
    q.v1 = a.v1;
    if (g.color < 0) {
      q.color = color;
    } else {
      q.color = layout.colors[static_cast<std::size_t>(g.color)];
      q.color.a *= color.a;
    }
    q.texture = lastTexture;
    out.quads.push_back(q);
  }
  if (!sorted)
    std::stable_sort(out.quads.begin(), out.quads.end(),
                     [](const TextQuad& a, const TextQuad& b) { return a.texture < b.texture; });
}

}  // namespace eng
