/*
 * Turns world positions into screen pixels and back for an orthographic view, and finds the camera
 * that draws the screen. Both directions go through ViewCentre and PixelsPerUnit, so a round trip
 * matches only with the same w and h. Shake just stores its settings; OnLateFrame turns them into
 * shakeNow_ frame by frame, and ViewCentre adds that to the position.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/drawable.hpp"

namespace eng {

Camera* Camera::Main() {
  // Drawing asks every frame; search the scenes only when the last main camera stopped being live.
  static Ref<Camera> cached;
  Camera* c = cached.Get();
  if (!c || !c->IsActiveAndEnabled()) {
    c = nullptr;
    // Cameras drawn on demand into textures never draw the screen.
    Scene::ForEachActiveObject([&c](SceneObject& o) {
      for (Camera* cam : o.GetAll<Camera>())
        if (!cam->renderOnDemand) {
          c = cam;
          return true;
        }
      return false;
    });
    cached = c;
  }
  return c;
}

bool Camera::Render() {
  if (!targetTexture) return false;
  return RenderSystem::RenderCamera(*this, *targetTexture);
}

void Camera::SetPixelPerfect(int pixelsPerUnit, int refWidth, int refHeight) {
  pixelPerfect = true;
  assetsPPU = std::max(1, pixelsPerUnit);
  refResolutionX = std::max(0, refWidth);
  refResolutionY = std::max(0, refHeight);
}

int Camera::PixelPerfectZoom(int w, int h) const {
  if (!pixelPerfect) return 1;
  int zoom = 1 << 20;
  // Division rounds down so that the whole reference fits. On a 1920 by 1000 screen with a 640 by
  // 360 reference the height allows 2 and the width 3, so the zoom is 2.
  if (refResolutionY > 0 && h > 0) zoom = std::min(zoom, h / refResolutionY);
  if (refResolutionX > 0 && w > 0) zoom = std::min(zoom, w / refResolutionX);
  if (zoom == 1 << 20) return 1;  // no reference: the screen itself
  // A screen smaller than the reference divides to 0; at least 1 keeps the scale that other
  // methods divide by above zero.
  return std::max(1, zoom);
}

float Camera::PixelsPerUnit(int w, int h) const {
  if (pixelPerfect) return static_cast<float>(std::max(1, assetsPPU) * PixelPerfectZoom(w, h));
  return orthographicSize > 0 ? h / (2 * orthographicSize) : 1.0f;
}

float Camera::VisibleHalfHeight(int w, int h) const { return h / (2 * PixelsPerUnit(w, h)); }

Vec3 Camera::ViewCentre(int w, int h) const {
  Vec3 c = transform().position() + Vec3(shakeOffset + shakeNow_);
  if (pixelPerfect) {
    // Snap to whole screen pixels so art pixels never shimmer while the camera moves.
    float ppu = PixelsPerUnit(w, h);
    // At 100 pixels per unit, 1.234 becomes 123 / 100 = 1.23.
    c.x = std::round(c.x * ppu) / ppu;
    c.y = std::round(c.y * ppu) / ppu;
  }
  return c;
}

Vec2 Camera::WorldToScreen(Vec3 world, int w, int h) const {
  Vec3 c = ViewCentre(w, h);
  float ppu = PixelsPerUnit(w, h);
  return {(world.x - c.x) * ppu + w * 0.5f, h * 0.5f - (world.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen, int w, int h) const {
  Vec3 c = ViewCentre(w, h);
  float ppu = PixelsPerUnit(w, h);
  return {(screen.x - w * 0.5f) / ppu + c.x, (h * 0.5f - screen.y) / ppu + c.y, 0};
}

void Camera::Shake(float amplitude, float seconds) {
  if (!std::isfinite(amplitude) || !std::isfinite(seconds) || amplitude <= 0 || seconds <= 0) return;
  // The strength left now, falling in a straight line: amplitude 1 over 2 seconds with 0.5 left
  // gives 0.25, so a new shake of 0.2 is dropped and one of 0.3 takes over.
  float current = shakeSeconds_ > 0 ? shakeAmplitude_ * shakeLeft_ / shakeSeconds_ : 0.0f;
  if (amplitude < current) return;
  shakeAmplitude_ = amplitude;
  shakeSeconds_ = seconds;
  shakeLeft_ = seconds;
}

void Camera::OnLateFrame() {
  if (shakeLeft_ <= 0) {
    shakeNow_ = {};
    return;
  }
  if (!(Clock::frameDelta > 0)) return;  // paused: the view holds still
  shakeLeft_ = std::max(0.0f, shakeLeft_ - Clock::frameDelta);
  float strength = shakeSeconds_ > 0 ? shakeAmplitude_ * shakeLeft_ / shakeSeconds_ : 0.0f;
  auto next = [this] {
    // xorshift32: small and the same on every compiler.
    shakeNoise_ ^= shakeNoise_ << 13;
    shakeNoise_ ^= shakeNoise_ >> 17;
    shakeNoise_ ^= shakeNoise_ << 5;
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 spreads them over -1 to 1,
    // both ends included.
    return static_cast<float>(shakeNoise_ >> 8) / 16777215.0f * 2 - 1;
  };
  float x = next();
  float y = next();
  shakeNow_ = {x * strength, y * strength};
}

}  // namespace eng
