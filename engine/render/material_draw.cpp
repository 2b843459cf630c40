#include "engine/render/material_draw.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/derived_textures.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"

namespace eng {
namespace {

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Pass(Renderer& r, const Texture* texture, const Vertex quad[4], Color tint, BlendMode blend) {
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i] = quad[i];
    v[i].color = Mul(quad[i].color, tint);
  }
  r.DrawTriangles(texture, v, kQuadIndices, blend);
}

}  // namespace

void DrawMaterialQuad(Renderer& renderer, const std::shared_ptr<Texture>& texture, const Vertex quad[4],
                      const Material* material, BlendMode blend) {
  if (!material) {
    renderer.DrawTriangles(texture.get(), std::span<const Vertex>(quad, 4), kQuadIndices, blend);
    return;
  }
  Color base = material->color;
  float saturation = Unit(material->GetFloat(Material::kHsvSaturation, 1));
  float flash = Unit(material->GetFloat(Material::kHitEffectBlend, 0));
  bool outline = material->IsKeywordEnabled(Material::kOutline);

  // Colour: the grey copy underneath, the coloured texture over it at the saturation.
  const Texture* grey = saturation < 1 ? DerivedTextures::Get(texture, DerivedTextures::Kind::Grey) : nullptr;
  if (grey) {
    Pass(renderer, grey, quad, base, blend);
    if (saturation > 0) Pass(renderer, texture.get(), quad, {base.r, base.g, base.b, base.a * saturation}, blend);
  } else {
    Pass(renderer, texture.get(), quad, base, blend);
  }
  if (outline) {
    int width = RoundToInt(material->GetFloat(Material::kOutlineWidth, 1));
    if (const Texture* o = DerivedTextures::Get(texture, DerivedTextures::Kind::Outline, width)) {
      Color c = material->GetColor(Material::kOutlineColor, Color::White());
      Pass(renderer, o, quad, {c.r, c.g, c.b, c.a * base.a}, BlendMode::Alpha);
    }
  }
  if (flash > 0) {
    // Without a texture the quad is flat colour, so the flash is a white quad over it.
    const Texture* white = texture ? DerivedTextures::Get(texture, DerivedTextures::Kind::Silhouette) : nullptr;
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      v[i] = quad[i];
      v[i].color = {1, 1, 1, quad[i].color.a * base.a * flash};
    }
    if (white || !texture) renderer.DrawTriangles(white, v, kQuadIndices, BlendMode::Alpha);
  }
}

}  // namespace eng
