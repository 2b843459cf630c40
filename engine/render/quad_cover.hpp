#pragma once
#include <span>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"

namespace eng {

/// A rectangle of texels, [x0, x1) by [y0, y1), y down from the texture's top.
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const TexelRect&) const = default;
};

/// The texels of a rectangle of a texture sorted by what drawing them costs a rasteriser that
/// pays for every pixel it fills: rectangles of texels that are opaque with their neighbours
/// (they may be drawn without blending), rectangles that blend, and the rest, clear with their
/// neighbours, which need not be drawn. A texel's neighbours count so that a sample rounded
/// into the next texel, or a bilinear one, reads the same kind of texel.
struct QuadCover {
  TexelRect rect;
  std::vector<TexelRect> solid;
  std::vector<TexelRect> blended;
  /// Enough of the rectangle is left out (a quarter) to be worth the extra triangles.
  bool worthwhile = false;

  static QuadCover Of(const RgbaImage& image, TexelRect rect);
};

/// The texels a quad samples when it is a rectangle on screen with its sides along the axes
/// and its uvs running along its sides (a sprite or an image, mirrored or not), from texel
/// edges inside the texture; false for any other shape, a quad in more than one colour, or one
/// smaller than `minPixels` on screen.
bool ScreenRectQuad(std::span<const Vertex> vertices, std::span<const int> indices, int textureWidth, int textureHeight,
                    float minPixels, TexelRect& texels);

/// The quad cut along `cover`'s texel edges into the solid and the blended rectangles, two
/// triangles each, appended to the lists: each pixel of the quad's drawn parts takes the uv it
/// had in the whole quad, and cut edges shared by two pieces are the same numbers in both.
/// `vertices` must be a quad ScreenRectQuad accepted with `cover.rect`.
void SplitQuad(const QuadCover& cover, std::span<const Vertex> vertices, int textureWidth, int textureHeight,
               std::vector<Vertex>& solid, std::vector<int>& solidIndices, std::vector<Vertex>& blended,
               std::vector<int>& blendedIndices);

}  // namespace eng
