#include "engine/render/camera.hpp"

#include "engine/core/scene.hpp"

namespace eng {

Camera* Camera::Main() { return Scene::FindFirst<Camera>(); }

Vec2 Camera::WorldToScreen(Vec3 world, int w, int h) const {
  Vec3 c = transform().position() + Vec3(shakeOffset);
  float ppu = PixelsPerUnit(h);
  return {(world.x - c.x) * ppu + w * 0.5f, h * 0.5f - (world.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen, int w, int h) const {
  Vec3 c = transform().position() + Vec3(shakeOffset);
  float ppu = PixelsPerUnit(h);
  return {(screen.x - w * 0.5f) / ppu + c.x, (h * 0.5f - screen.y) / ppu + c.y, 0};
}

}  // namespace eng
