/*
 * Turns a sprite, or a flat colour, into the quads or triangle fan of an image. BuildMesh finds
 * the sprite's part of its texture, then takes one of three paths: a simple image is scrolled in
 * tiles or drawn as one quad, and a filled one is cut to its fill amount. The helpers work in two
 * spaces at once, the rect with y up and the texture with v down, and must cut both alike. Setters
 * store a value and mark the mesh dirty only when it differs.
 */
#include "engine/ui/ui_image.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/ui_field_codecs.hpp"
#include "engine/ui/ui_rect.hpp"

namespace eng {
namespace {

// The sprite's part of its texture, in texture coordinates (v down).
RectF SpriteUv(const Sprite* s) {
  // Without a usable texture the whole 0..1 range is returned, which also avoids dividing by zero.
  if (!s || !s->texture || s->texture->width() <= 0 || s->texture->height() <= 0) return {0, 0, 1, 1};
  float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
  return {s->x / tw, s->y / th, s->w / tw, s->h / th};
}

// The part of `uv` that covers `r` at the sprite's aspect, centred.
RectF CoverUv(RectF uv, const RectF& r, const Sprite* s) {
  if (!s || s->w <= 0 || s->h <= 0 || !(r.width > 0) || !(r.height > 0)) return uv;
  const float spriteAspect = static_cast<float>(s->w) / static_cast<float>(s->h);
  const float rectAspect = r.width / r.height;
  if (rectAspect > spriteAspect) {  // wider than the sprite: crop top and bottom
    // A square sprite on a 200 by 100 rect has aspects 1 and 2, so keep is 0.5: the texture part
    // starts a quarter of its height lower and is half as tall.
    const float keep = spriteAspect / rectAspect;
    uv.y += uv.height * (1 - keep) * 0.5f;
    uv.height *= keep;
  } else {
    const float keep = rectAspect / spriteAspect;
    uv.x += uv.width * (1 - keep) * 0.5f;
    uv.width *= keep;
  }
  return uv;
}

// A point of the unit square [-1, 1]^2 to the rect and to the texture.
Vec2 SquareToRect(Vec2 q, const RectF& r) {
  return {r.x + (q.x + 1) * 0.5f * r.width, r.y + (q.y + 1) * 0.5f * r.height};
}
Vec2 SquareToUv(Vec2 q, const RectF& uv) {
  // The vertical term is subtracted from yMax because q.y grows upward while v grows downward.
  return {uv.x + (q.x + 1) * 0.5f * uv.width, uv.yMax() - (q.y + 1) * 0.5f * uv.height};
}

// Where a ray from the centre at `degrees` leaves the unit square.
Vec2 SquareEdge(float degrees) {
  float a = degrees * kDeg2Rad;
  float c = std::cos(a), s = std::sin(a);
  // Dividing by the larger component pushes the point from the circle out to the square: 45
  // degrees becomes (1, 1). Sine and cosine are never both zero, so neither is m.
  float m = std::max(std::fabs(c), std::fabs(s));
  return {c / m, s / m};
}

// The sprite repeated up the rect every `tile` units, moved up by `phase` tiles (0..1).
void ScrollTiles(UiMesh& mesh, const RectF& r, const RectF& uv, Color color, float tile, float phase) {
  // Starts up to one tile below the rect, so the gap opened by the phase is filled. For a rect
  // from 0 to 150 with tile 100 and phase 0.25, tiles start at -75, 25 and 125; the first shows
  // only its top quarter, the last its bottom quarter.
  for (float bottom = r.y + (phase - 1) * tile; bottom < r.yMax(); bottom += tile) {
    const float lo = std::max(bottom, r.y), hi = std::min(bottom + tile, r.yMax());
    if (!(hi > lo)) continue;
    const float f0 = (lo - bottom) / tile, f1 = (hi - bottom) / tile;
    const RectF part{uv.x, uv.yMax() - f1 * uv.height, uv.width, (f1 - f0) * uv.height};
    mesh.AddRect({r.x, lo}, {r.xMax(), hi}, part, color);
  }
}

// How many tiles a scrolling image may draw before it draws plainly instead.
constexpr float kMaxScrollTiles = 1024;

// Fans triangles out from the centre, stopping at each corner on the way so the outline follows
// the rect's edges instead of cutting across them. From the bottom, a quarter fill steps 45
// degrees to a corner and 45 more to the side, giving two triangles; a full one takes five.
void RadialFan(UiMesh& mesh, const RectF& r, const RectF& uv, Color color, int origin, bool clockwise, float amount) {
  static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  // SetFillOrigin stores any number, so the clamp keeps the table index in range.
  float angle = kStart[std::clamp(origin, 0, 3)];
  float dir = clockwise ? -1.0f : 1.0f;
  float remaining = amount * 360.0f;
  Vec2 centreQ{0, 0};
  int centre = mesh.AddVertex(SquareToRect(centreQ, r), color, SquareToUv(centreQ, uv));
  Vec2 q = SquareEdge(angle);
  int prev = mesh.AddVertex(SquareToRect(q, r), color, SquareToUv(q, uv));
  while (remaining > 1e-4f) {
    // Step to the next corner (45 + 90k degrees) in the sweep's direction, or to the end.
    float toCorner = 90;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
      float d = WrapDegrees(dir * (corner - angle));
      // The threshold skips the corner the sweep already stands on, which would give a step of
      // about zero and stall the loop.
      if (d > 1e-3f && d < toCorner) toCorner = d;
    }
    float step = std::min(toCorner, remaining);
    angle += dir * step;
    remaining -= step;
    q = SquareEdge(angle);
    int next = mesh.AddVertex(SquareToRect(q, r), color, SquareToUv(q, uv));
    // Swapping the last two vertices gives both sweep directions the same counterclockwise winding
    // as AddRect's quads.
    if (clockwise)
      mesh.AddTriangle(centre, next, prev);
    else
      mesh.AddTriangle(centre, prev, next);
    prev = next;
  }
}

}  // namespace

void UiImage::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  SetVerticesDirty();
}

void UiImage::SetSprite(std::string_view path) {
  auto s = Assets::Load<Sprite>(path);
  if (!s) LogError("UiImage: no sprite \"" + std::string(path) + "\"");
  SetSprite(std::move(s));
}

void UiImage::SetType(ImageType t) {
  if (t == type_) return;
  type_ = t;
  SetVerticesDirty();
}

void UiImage::SetFillMethod(FillMethod m) {
  if (m == fillMethod_) return;
  fillMethod_ = m;
  SetVerticesDirty();
}

void UiImage::SetFillOrigin(int origin) {
  if (origin == fillOrigin_) return;
  fillOrigin_ = origin;
  SetVerticesDirty();
}

void UiImage::SetFillClockwise(bool on) {
  if (on == fillClockwise_) return;
  fillClockwise_ = on;
  SetVerticesDirty();
}

void UiImage::SetFillAmount(float amount) {
  // NaN is handled first because clamp would let it through, and since NaN never equals itself
  // each later call would dirty the mesh again.
  amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  SetVerticesDirty();
}

Vec2 UiImage::NativeSize() const {
  if (!sprite_) return {};
  // A density of zero or less falls back to 100. At 50 pixels per unit, a 200 by 100 sprite gives
  // 400 by 200 canvas units.
  float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100.0f;
  return Vec2{static_cast<float>(sprite_->w), static_cast<float>(sprite_->h)} * (100.0f / ppu);
}

void UiImage::SetNativeSize() {
  // Without a sprite the rect keeps its size rather than collapsing to (0, 0).
  if (UiRect* r = rect(); r && sprite_) r->SetSize(NativeSize());
}

void UiImage::SetCover(bool on) {
  if (cover_ == on) return;
  cover_ = on;
  SetVerticesDirty();
}

void UiImage::BuildMesh(UiMesh& mesh, const UiMeshContext& ctx) {
  const RectF& r = ctx.rect;
  RectF uv = SpriteUv(sprite_.get());
  // Set before the first triangle, since AddTriangle records the texture current at that moment.
  mesh.SetTexture(sprite_ ? sprite_->texture : nullptr);
  if (type_ == ImageType::Simple) {
    const float speed = material ? material->GetFloat(Material::kScrollSpeed, 0) : 0;
    if (speed != 0 && std::isfinite(speed) && material->HasFloat(Material::kGameTime)) {
      const float aspect = sprite_ && sprite_->w > 0 && sprite_->h > 0
                               ? static_cast<float>(sprite_->h) / static_cast<float>(sprite_->w)
                               : 1.0f;
      const float tile = r.width * aspect;
      const double moved = static_cast<double>(material->GetFloat(Material::kGameTime)) * speed;
      // The loop in ScrollTiles advances by tile, so tile must be positive, and the cap bounds the
      // number of quads. When a check fails, the image falls through to the plain quad below.
      if (tile > 0 && r.height / tile <= kMaxScrollTiles && std::isfinite(moved)) {
        // Only the fraction matters, as whole tiles look alike. Using floor keeps it from going
        // negative when the speed is: -0.25 becomes 0.75.
        ScrollTiles(mesh, r, uv, color_, tile, static_cast<float>(moved - std::floor(moved)));
        return;
      }
    }
    // Cropping applies only here: scrolling images have already returned, and filled ones ignore
    // the setting.
    if (cover_) uv = CoverUv(uv, r, sprite_.get());
    mesh.AddRect(r.min(), r.max(), uv, color_);
    return;
  }
  // Stored fills are already in range; a subclass may have written the field directly.
  float amount = std::clamp(fillAmount_, 0.0f, 1.0f);
  // Written this way round so that a NaN, which clamp passes on, also leaves the mesh empty.
  if (!(amount > 0)) return;
  switch (fillMethod_) {
    case FillMethod::Horizontal: {
      RectF part = r, partUv = uv;
      part.width = r.width * amount;
      partUv.width = uv.width * amount;
      // Other origins than 1 fill from the left. With origin 1 and a quarter fill, a rect 200 wide
      // shows its last 50 units and the sprite's last quarter, so the sprite is revealed, not
      // squeezed.
      if (fillOrigin_ == 1) {
        part.x = r.xMax() - part.width;
        partUv.x = uv.xMax() - partUv.width;
      }
      mesh.AddRect(part.min(), part.max(), partUv, color_);
      break;
    }
    case FillMethod::Vertical: {
      RectF part = r, partUv = uv;
      part.height = r.height * amount;
      partUv.height = uv.height * amount;
      if (fillOrigin_ == 1)
        part.y = r.yMax() - part.height;  // from the top: the texture's first rows
      else
        partUv.y = uv.yMax() - partUv.height;  // from the bottom: the texture's last rows
      mesh.AddRect(part.min(), part.max(), partUv, color_);
      break;
    }
    case FillMethod::Radial360: RadialFan(mesh, r, uv, color_, fillOrigin_, fillClockwise_, amount); break;
  }
}

void UiImage::Register() {
  auto b = TypeRegistry::Register<UiImage>("UiImage");
  UiGraphic::AddFields(b);
  // The registry gets the members, not the setters, so a value written through it is neither
  // clamped nor marks the mesh dirty.
  b.Field("sprite", &UiImage::sprite_)
      .Field("type", &UiImage::type_)
      .Field("fillMethod", &UiImage::fillMethod_)
      .Field("fillOrigin", &UiImage::fillOrigin_)
      .Field("fillClockwise", &UiImage::fillClockwise_)
      .Field("fillAmount", &UiImage::fillAmount_)
      .Field("cover", &UiImage::cover_);
}

}  // namespace eng
