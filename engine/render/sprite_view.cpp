/*
 * Turns a sprite, or a plain coloured rectangle when there is none, into one quad and sends it to
 * the renderer. The local rectangle goes through the object's map to world corners, then through
 * the render context to screen points, which are kept and reused while their inputs stay the same
 * bit for bit. Texture coordinates, flips and colour are worked out afresh at every draw, so
 * changing them needs no reset of the kept points.
 */
#include "engine/render/sprite_view.hpp"

#include <bit>
#include <cstdint>

#include "engine/core/scene_object.hpp"
#include "engine/render/material_draw.hpp"

namespace eng {
namespace {

// Bits are compared rather than values so that a NaN matches itself; 0 and -0 count as different,
// which costs no more than making the corners again.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(Vec3 a, Vec3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }
bool SameBits(const Affine& a, const Affine& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.t, b.t);
}

// The quad with lower left corner (x0, y0) and size w by h, through the object's map.
void WorldCorners(const Affine& toWorld, float x0, float y0, float w, float h, Vec3 out[4]) {
  const Vec3 local[4] = {{x0, y0, 0}, {x0 + w, y0, 0}, {x0 + w, y0 + h, 0}, {x0, y0 + h, 0}};
  for (int i = 0; i < 4; ++i) out[i] = toWorld.Apply(local[i]);
}

}  // namespace

// The pivot is the local origin, so the lower left corner lies pivot times size before it. A 64 by
// 32 pixel rect at 32 pixels per unit with pivot (0.5, 0) gives w 2, h 1, x0 -1 and y0 0. A
// sprite's pixelsPerUnit must not be 0 here; the sprite loader sees to that for its own.
void SpriteView::LocalQuad(float& x0, float& y0, float& w, float& h) const {
  w = size.x;
  h = size.y;
  Vec2 pivot{0.5f, 0.5f};
  if (sprite) {
    w = sprite->w / sprite->pixelsPerUnit;
    h = sprite->h / sprite->pixelsPerUnit;
    pivot = sprite->pivot;
  }
  x0 = -pivot.x * w;
  y0 = -pivot.y * h;
}

// Made from the current map at every call, not from the kept points; the flips do not show in it,
// as they swap texture coordinates only.
void SpriteView::Corners(Vec3 out[4]) const {
  float x0 = 0, y0 = 0, w = 0, h = 0;
  LocalQuad(x0, y0, w, h);
  WorldCorners(transform().LocalToWorld(), x0, y0, w, h, out);
}

void SpriteView::Draw(const RenderContext& ctx) {
  float x0 = 0, y0 = 0, w = 0, h = 0;
  LocalQuad(x0, y0, w, h);
  const Affine& toWorld = transform().LocalToWorld();
  Kept& k = kept_;
  // The corners are made from the map and the local quad only, so equal bits give equal
  // corners. Without the frame's view mapping ToScreen asks the camera, which may have moved.
  const bool same = k.valid && SameBits(k.toWorld, toWorld) && SameBits(k.x0, x0) && SameBits(k.y0, y0) &&
                    SameBits(k.w, w) && SameBits(k.h, h) && SameBits(k.viewCentre, ctx.viewCentre) &&
                    SameBits(k.pixelsPerUnit, ctx.pixelsPerUnit) && k.width == ctx.width && k.height == ctx.height;
  if (!same) {
    Vec3 corners[4];
    WorldCorners(toWorld, x0, y0, w, h, corners);
    // The values follow the order of Kept's fields. With a pixelsPerUnit of 0 or less, valid stays
    // false: the points serve this draw and are made again at the next.
    k = {ctx.pixelsPerUnit > 0, toWorld, x0, y0, w, h, ctx.viewCentre, ctx.pixelsPerUnit, ctx.width, ctx.height, {}};
    for (int i = 0; i < 4; ++i) k.screen[i] = ctx.ToScreen(corners[i]);
  }
  const Texture* texture = sprite ? sprite->texture.get() : nullptr;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  // An empty texture keeps the 0..1 range, which avoids dividing by zero. Otherwise x 16 and w 16
  // in a texture 64 wide give u from 0.25 to 0.5.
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
  Vertex quad[4];
  for (int i = 0; i < 4; ++i) quad[i] = {k.screen[i], color, uvs[i]};
  if (!material && extraMaterials.empty()) {
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    ctx.renderer.DrawTriangles(texture, quad, indices);
    return;
  }
  const std::shared_ptr<Texture> none;
  // Both choices are existing pointers, so the reference binds without copying one; `none` has to
  // outlive the calls below.
  const std::shared_ptr<Texture>& shared = sprite ? sprite->texture : none;
  // Drawn also when there are only extra passes, then with a null material, so that they have the
  // base quad under them.
  DrawMaterialQuad(ctx.renderer, shared, quad, material.get());
  for (const MaterialInstance& pass : extraMaterials)
    if (pass) DrawMaterialQuad(ctx.renderer, shared, quad, pass.get());
}

}  // namespace eng
