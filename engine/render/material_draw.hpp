#pragma once
#include <memory>
#include <span>

#include "engine/render/renderer.hpp"

namespace eng {

class Material;
class Texture;

/// Draws one textured quad (four screen-space vertices: bottom left, bottom right, top right,
/// top left) with a material's effects, as the extra quads our shader-less backends need: a grey
/// copy under the colour one for "_HsvSaturation" below 1, the outline texture for "OUTBASE_ON",
/// and the white silhouette at alpha "_HitEffectBlend" on top. A null material draws the plain
/// quad. The vertices' colour is multiplied by the material's colour.
void DrawMaterialQuad(Renderer& renderer, const std::shared_ptr<Texture>& texture, const Vertex quad[4],
                      const Material* material, BlendMode blend = BlendMode::Alpha);

/// DrawMaterialQuad for any triangles (UI fills, fans): the same passes over the same geometry.
void DrawMaterialTriangles(Renderer& renderer, const std::shared_ptr<Texture>& texture,
                           std::span<const Vertex> vertices, std::span<const int> indices, const Material* material,
                           BlendMode blend = BlendMode::Alpha);

}  // namespace eng
