/*
 * Imitates shader effects by drawing the same triangles again with other textures and colours, in
 * a fixed order: grey copy, coloured texture, outline, flash. Later draws land on earlier ones, so
 * the order decides what covers what. The quad form only supplies indices and passes on to the
 * triangle form, which sends recoloured vertices to the renderer through Pass.
 */
#include "engine/render/material_draw.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/derived_textures.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"

namespace eng {
namespace {

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// NaN and infinities become 0, because clamp would let a NaN through; a saturation of NaN
// therefore asks for grey.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The geometry drawn again with its colours multiplied by `tint`, or replaced when `replace`.
void Pass(Renderer& r, const Texture* texture, std::span<const Vertex> geometry, std::span<const int> indices,
          Color tint, BlendMode blend, bool replace = false) {
  // Kept per thread so that later passes reuse its capacity; each call overwrites the contents.
  thread_local std::vector<Vertex> v;
  v.assign(geometry.begin(), geometry.end());
  // Replacing keeps only the vertex's alpha: a red vertex at alpha 0.5 under white at 0.4 becomes
  // white at 0.2, so a faded sprite flashes faintly.
  for (Vertex& x : v) x.color = replace ? Color{tint.r, tint.g, tint.b, x.color.a * tint.a} : Mul(x.color, tint);
  r.DrawTriangles(texture, v, indices, blend);
}

}  // namespace

void DrawMaterialQuad(Renderer& renderer, const std::shared_ptr<Texture>& texture, const Vertex quad[4],
                      const Material* material, BlendMode blend) {
  DrawMaterialTriangles(renderer, texture, std::span<const Vertex>(quad, 4), kQuadIndices, material, blend);
}

void DrawMaterialTriangles(Renderer& renderer, const std::shared_ptr<Texture>& texture, std::span<const Vertex> quad,
                           std::span<const int> indices, const Material* material, BlendMode blend) {
  if (!material) {
    renderer.DrawTriangles(texture.get(), quad, indices, blend);
    return;
  }
  Color base = material->color;
  float saturation = Unit(material->GetFloat(Material::kHsvSaturation, 1));
  float flash = Unit(material->GetFloat(Material::kHitEffectBlend, 0));
  bool outline = material->IsKeywordEnabled(Material::kOutline);

  // Colour: the grey copy underneath, the coloured texture over it at the saturation.
  const Texture* grey = saturation < 1 ? DerivedTextures::Get(texture, DerivedTextures::Kind::Grey) : nullptr;
  // With no grey copy to be had, the texture is drawn in full colour whatever the saturation.
  if (grey) {
    Pass(renderer, grey, quad, indices, base, blend);
    if (saturation > 0)
      Pass(renderer, texture.get(), quad, indices, {base.r, base.g, base.b, base.a * saturation}, blend);
  } else if (base == Color::White()) {
    renderer.DrawTriangles(texture.get(), quad, indices, blend);  // times one: the same colours, no copy
  } else {
    Pass(renderer, texture.get(), quad, indices, base, blend);
  }
  if (outline) {
    int width = RoundToInt(material->GetFloat(Material::kOutlineWidth, 1));
    if (const Texture* o = DerivedTextures::Get(texture, DerivedTextures::Kind::Outline, width)) {
      Color c = material->GetColor(Material::kOutlineColor, Color::White());
      // Blended by alpha even for an additive sprite, and only the material's alpha carries over,
      // not its colour.
      Pass(renderer, o, quad, indices, {c.r, c.g, c.b, c.a * base.a}, BlendMode::Alpha);
    }
  }
  if (flash > 0) {
    // Without a texture the quad is flat colour, so the flash is a white quad over it.
    const Texture* white = texture ? DerivedTextures::Get(texture, DerivedTextures::Kind::Silhouette) : nullptr;
    // A texture without a silhouette skips the flash, as a null texture would whiten the whole
    // quad.
    if (white || !texture) Pass(renderer, white, quad, indices, {1, 1, 1, base.a * flash}, BlendMode::Alpha, true);
  }
}

}  // namespace eng
