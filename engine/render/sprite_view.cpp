#include "engine/render/sprite_view.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/material_draw.hpp"

namespace eng {

void SpriteView::Corners(Vec3 out[4]) const {
  float w = size.x, h = size.y;
  Vec2 pivot{0.5f, 0.5f};
  if (sprite) {
    w = sprite->w / sprite->pixelsPerUnit;
    h = sprite->h / sprite->pixelsPerUnit;
    pivot = sprite->pivot;
  }
  float x0 = -pivot.x * w, y0 = -pivot.y * h;
  const Vec3 local[4] = {{x0, y0, 0}, {x0 + w, y0, 0}, {x0 + w, y0 + h, 0}, {x0, y0 + h, 0}};
  const Affine& toWorld = transform().LocalToWorld();
  for (int i = 0; i < 4; ++i) out[i] = toWorld.Apply(local[i]);
}

void SpriteView::Draw(const RenderContext& ctx) {
  Vec3 corners[4];
  Corners(corners);
  const Texture* texture = sprite ? sprite->texture.get() : nullptr;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (texture && texture->width() > 0 && texture->height() > 0) {
    u0 = static_cast<float>(sprite->x) / texture->width();
    u1 = static_cast<float>(sprite->x + sprite->w) / texture->width();
    v0 = static_cast<float>(sprite->y) / texture->height();
    v1 = static_cast<float>(sprite->y + sprite->h) / texture->height();
  }
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  // Texture rows run top down; world y runs up.
  const Vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  if (!material && extraMaterials.empty()) {
    ctx.DrawQuad(texture, corners, uvs, color);
    return;
  }
  Vertex quad[4];
  for (int i = 0; i < 4; ++i) quad[i] = {ctx.ToScreen(corners[i]), color, uvs[i]};
  const std::shared_ptr<Texture> none;
  const std::shared_ptr<Texture>& shared = sprite ? sprite->texture : none;
  DrawMaterialQuad(ctx.renderer, shared, quad, material.get());
  for (const MaterialInstance& pass : extraMaterials)
    if (pass) DrawMaterialQuad(ctx.renderer, shared, quad, pass.get());
}

}  // namespace eng
