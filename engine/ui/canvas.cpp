/*
 * Maps canvas units to screen pixels and world units, and keeps a root canvas fitted to the
 * screen. The queries climb to the root canvas, whose mode and scaler decide for the canvases
 * nested in it. No result is kept here, so a changed parent or screen size counts at the next
 * call. ApplyRootLayout drives the root's rect and transform from the same scale factor that the
 * point conversions use.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

namespace eng {
namespace {

// The nearest enabled canvas strictly above `o`. A disabled Canvas component does not hold its
// nested canvases, which then draw on their own.
Canvas* CanvasAbove(const SceneObject* o) {
  for (SceneObject* p = o ? o->parent() : nullptr; p; p = p->parent())
    for (auto& c : p->components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->IsDestroyed() && canvas->IsEnabled())
        return canvas;
  return nullptr;
}

bool Positive(float v) { return std::isfinite(v) && v > 0; }

}  // namespace

bool Canvas::IsRootCanvas() const { return CanvasAbove(sceneObject()) == nullptr; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* up = CanvasAbove(c->sceneObject())) c = up;
  return const_cast<Canvas*>(c);
}

// The climb ends at the first overriding canvas or at the root: a plain canvas inside one
// overriding at 5 gives 5, whatever its own sortingOrder.
int Canvas::EffectiveSortingOrder() const {
  if (overrideSorting) return sortingOrder;
  Canvas* up = CanvasAbove(sceneObject());
  return up ? up->EffectiveSortingOrder() : sortingOrder;
}

// Each result is finite and above zero, since Positive rejects NaN, infinity, zero and negatives
// and 1 takes their place; the conversions below divide by it.
float Canvas::ScaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root != this) return root->ScaleFactor();
  if (renderMode == CanvasRenderMode::World) {
    const Camera* cam = DrawingCamera();
    float ppu = cam ? cam->PixelsPerUnit(Screen::width(), Screen::height()) : 1.0f;
    float s = std::fabs(transform().lossyScale().y) * ppu;
    return Positive(s) ? s : 1.0f;
  }
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return Positive(scaleFactor) ? scaleFactor : 1.0f;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (!Positive(w) || !Positive(h) || !Positive(referenceResolution.x) || !Positive(referenceResolution.y)) return 1.0f;
  if (expand) {
    const float s = std::min(w / referenceResolution.x, h / referenceResolution.y);
    return Positive(s) ? s : 1.0f;
  }
  // Blending logarithms weighs twice as wide and half as high equally. At 3840x1080 against
  // 1920x1080, logW is 1 and logH is 0, so m = 0.5 gives 2^0.5, about 1.41.
  float logW = std::log2(w / referenceResolution.x), logH = std::log2(h / referenceResolution.y);
  float m = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
  float s = std::exp2(logW + (logH - logW) * m);
  return Positive(s) ? s : 1.0f;
}

Camera* Canvas::DrawingCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == CanvasRenderMode::ScreenOverlay) return nullptr;
  Camera* c = root->worldCamera.Get();
  if (c && c->IsActiveAndEnabled()) return c;
  return Camera::Main();
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
  float s = ScaleFactor();
  // On a 1920x1080 screen with a factor of 2, the top left pixel (0, 0) becomes (-480, 270); y is
  // subtracted in reverse to point up.
  return {(screen.x - Screen::width() * 0.5f) / s, (Screen::height() * 0.5f - screen.y) / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
  float s = ScaleFactor();
  return {canvas.x * s + Screen::width() * 0.5f, Screen::height() * 0.5f - canvas.y * s};
}

bool Canvas::ScreenToWorld(Vec2 screen, Vec3& world) const {
  if (Camera* cam = DrawingCamera()) {
    world = cam->ScreenToWorld(screen, Screen::width(), Screen::height());
    world.z = 0;
    return true;
  }
  world = {screen.x, Screen::height() - screen.y, 0};
  return true;
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
  if (Camera* cam = DrawingCamera()) return cam->WorldToScreen(world, Screen::width(), Screen::height());
  return {world.x, Screen::height() - world.y};
}

void Canvas::ApplyRootLayout() {
  SceneObject* o = sceneObject();
  // Placed only in a scene: a tree being built or copied sets its fields one component after
  // another, and a world canvas placed before its mode is read would keep that placement.
  if (renderMode == CanvasRenderMode::World || !o || !o->scene()) return;
  UiRect* rect = o ? o->Get<UiRect>() : nullptr;
  if (!rect) return;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float s = ScaleFactor();
  rect->DriveAsRoot({w / s, h / s});
  Vec3 position{w * 0.5f, h * 0.5f, 0};
  float worldScale = s;
  if (Camera* cam = DrawingCamera()) {
    position = cam->ScreenToWorld({w * 0.5f, h * 0.5f}, Screen::width(), Screen::height());
    position.z = 0;
    // One canvas unit covers s pixels, and the camera's pixels per unit turn those into world
    // units: a factor of 2 at 100 pixels per unit gives 0.02.
    worldScale = s / cam->PixelsPerUnit(Screen::width(), Screen::height());
  }
  Transform& t = o->transform;
  if (!t.parent()) {
    t.SetLocalPosition(position);
    t.SetLocalRotation(Quat{});
    t.SetLocalScale({worldScale, worldScale, 1});
    return;
  }
  // Under a plain parent (a kept-across-scenes holder): place in world terms.
  t.SetPosition(position);
  t.SetRotation(Quat{});
  Vec3 ps = t.parent()->lossyScale();
  // Cancels the parent's scale: a wanted 1 under a parent scaled by 2 becomes 0.5. A zero parent
  // axis gives 0 instead of an infinite scale.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  t.SetLocalScale({div(worldScale, ps.x), div(worldScale, ps.y), div(1.0f, ps.z)});
}

void Canvas::OnCreate() {
  // ApplyRootLayout places nothing without a UiRect, so an object lacking one gets it here.
  if (!sceneObject()->Get<UiRect>()) sceneObject()->Add<UiRect>();
}

void Canvas::OnEnabled() { UiSystem::AddCanvas(this); }
void Canvas::OnDisabled() { UiSystem::RemoveCanvas(this); }

}  // namespace eng
