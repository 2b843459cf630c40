/*
 * Steers the battle camera: initCamera measures how far it may travel and picks the player as
 * target, then each frame takes one smoothed step towards that target within the bounds. The
 * background is moved after the step, from the camera's new position. Shake is added to the wanted
 * position and fades with time, and the end effects advance in the same frame step once GameClaer
 * has started them.
 */
#include "game/combat/camera_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/screen.hpp"
#include "game/combat/player_controller.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/sca_bg_move.hpp"

namespace {

constexpr float kDefaultMinX = 15;
constexpr float kUnbounded = 1000;
constexpr float kEndlessTop = 11;
constexpr float kShakeFallPerSec = 10;
constexpr float kCameraZ = -10;

// Looks at direct children only and needs the exact name.
const eng::SceneObject* ChildNamed(const eng::SceneObject& parent, std::string_view name) {
  for (const auto& c : parent.children())
    if (!c->IsDestroyed() && c->name == name) return c.get();
  return nullptr;
}

}  // namespace

bool CameraController::init() {
  SetInstance(this);
  return true;
}

void CameraController::OnCreate() {
  init();
  initPixelPerfectCamera(1);
}

int CameraController::PixelsPerUnitFor(int screenWidth, float zoom) {
  // nearbyint rounds halves to even under the default rounding mode.
  const float n = std::nearbyint(static_cast<float>(screenWidth) / 1920.0f * 70.0f);
  const float ppu = n * zoom;
  // The limits come before the cast because converting a float outside int's range is undefined. A
  // 1280 wide screen gives 46.67, rounded to 47; with zoom 1.5 that is 70.5, cut to 70.
  if (!std::isfinite(ppu) || ppu < 1) return 1;
  return ppu > 1e6f ? 1000000 : static_cast<int>(ppu);
}

void CameraController::initPixelPerfectCamera(float zoom) {
  eng::Camera* camera = sceneObject()->Get<eng::Camera>();
  if (!camera) {
    eng::LogError("CameraController: no Camera on \"" + sceneObject()->name + "\"; the zoom is not set");
    return;
  }
  camera->SetPixelPerfect(PixelsPerUnitFor(eng::Screen::width(), zoom), eng::Screen::width(), eng::Screen::height());
}

void CameraController::initCamera() {
  if (!authoredKept_) {
    authoredKept_ = true;
    authoredMaxY_ = maxY;
    authoredMinX_ = minX;
    authoredMaxX_ = maxX;
  }
  maxY = authoredMaxY_;
  minX = authoredMinX_;
  maxX = authoredMaxX_;
  if (minX == 0) minX = kDefaultMinX;

  const eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
  bool measured = false;
  if (terrain) {
    for (const auto& room : terrain->children()) {
      if (room->IsDestroyed()) continue;
      const eng::SceneObject* main = ChildNamed(*room, "Main(Physics)");
      if (!main) {
        eng::LogError("CameraController: the room \"" + room->name +
                      "\" has no \"Main(Physics)\"; it does not bound the camera");
        continue;
      }
      eng::CellPos min;
      const eng::CellPos size = LevelManager::GetTileMapSize(*main, min);
      const eng::Vec3 at = room->transform.position();
      // The bounds only widen from room to room. A room at the origin with min.y -5 and size 60 by
      // 30 asks for maxY 25 - 8 = 17 and maxX 60 - 14 = 46; the final adjustment below turns these
      // into 27 and 45.5.
      maxY = std::max(maxY, at.y + static_cast<float>(min.y + size.y) - 8);
      maxX = std::max(maxX, at.x + static_cast<float>(size.x) - 14);
      // The left bound follows the room's left edge as the right bound follows its right edge
      // (a literal "right edge + 7.5" would keep the camera out of rooms left of x = 7.5).
      minX = std::min(minX, at.x + kDefaultMinX);
      measured = true;
    }
  }
  if (measured) {
    maxX -= 0.5f;
    maxY += 10;
    const auto& level = LevelSaveData::body;
    if (level && level->isEndless && eng::Scene::Active().name().find("ResetArea") == std::string::npos)
      maxY = kEndlessTop;
  } else {
    // With no room measured, only the upper bounds are opened; minX keeps its authored or default
    // value.
    maxX = maxY = kUnbounded;
  }

  PlayerController* player = PlayerController::instance();
  lookTarget = player ? player->sceneObject() : nullptr;
}

float CameraController::ShakeNoise(float lo, float hi) {
  // xorshift32: small and the same on every compiler.
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  // The shift leaves 24 bits, which a float holds exactly, and the divisor is their largest value,
  // so the result spans lo to hi.
  return lo + (hi - lo) * static_cast<float>(noise_ >> 8) / 16777215.0f;
}

bool CameraController::LookTarget(bool isFast) {
  const eng::SceneObject* target = lookTarget.Get();
  if (!target) return false;
  const float dt = eng::Clock::frameDelta;
  const eng::Vec3 targetPos = target->transform.position();
  eng::Vec3 t{targetPos.x, targetPos.y + distance, kCameraZ};
  const eng::Vec3 from = transform().position();
  const eng::Vec3 gap = t - from;
  // The distance is taken before shake and clamping, so shaking does not speed up the follow,
  // while a target beyond the bounds does.
  const float d = std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z);
  if (shakeV > 0) {
    const float sx = ShakeNoise(-shakeV, shakeV);
    // Vertical shake jumps between two values instead of spreading: a shakeV of 2 moves y by
    // exactly 0.5 up or down, and x by anything up to 1 either way.
    const float sy = shakeV * (ShakeNoise(0, 1) < 0.5f ? -0.5f : 0.5f);
    t.x += sx * 0.5f;
    t.y += sy * 0.5f;
    shakeV -= kShakeFallPerSec * dt;
  }
  float x = std::max(t.x, minX);
  x = std::min(x, maxX);
  // The camera's height has no lower bound, only a ceiling.
  const float y = std::min(t.y, maxY);
  // The step grows with the distance. At 4 units and 0.016 s, k is 24 × 0.016 = 0.384; the fast
  // form gives 1.66, clamped to 1, which lands on the goal. Without the clamp a long frame would
  // overshoot.
  float k = (d + (isFast ? 100.0f : 20.0f)) * dt;
  k = std::clamp(std::isfinite(k) ? k : 1.0f, 0.0f, 1.0f);
  transform().SetPosition({from.x + (x - from.x) * k, from.y + (y - from.y) * k, from.z + (t.z - from.z) * k});
  return false;
}

void CameraController::PlusShake(float v) {
  if (v > 0) shakeV = v;
}

void CameraController::GameClaer() {
  eng::ScreenEffects* effects = sceneObject()->GetInChildren<eng::ScreenEffects>(true);
  if (!effects) {
    eng::LogError("CameraController: no ScreenEffects under \"" + sceneObject()->name +
                  "\"; the end effects do not show");
    return;
  }
  volume = effects;
  // Both effects start active at zero intensity, so AdvanceEndEffects can fade them in. The fade
  // is not marked as running when no effects were found.
  effects->chromaticAberration = {true, 0};
  effects->vignette = {true, 0};
  isGameOver = true;
}

void CameraController::StopEFT() {
  if (eng::ScreenEffects* effects = volume.Get()) {
    effects->chromaticAberration.active = false;
    effects->vignette.active = false;
  }
}

void CameraController::AdvanceEndEffects(float dt) {
  eng::ScreenEffects* effects = volume.Get();
  if (!effects) return;
  // Both intensities live in [0, 1], as the effects' own ranges bound them.
  float& aberration = effects->chromaticAberration.intensity;
  if (aberration < 10) aberration = std::min(1.0f, aberration + 5 * dt);
  float& vignette = effects->vignette.intensity;
  // The vignette creeps to 0.7 in about 3.5 seconds and then closes in under a tenth of a second;
  // the aberration is full after 0.2 seconds.
  vignette = std::min(1.0f, vignette + (vignette < 0.7f ? 0.2f : 5.0f) * dt);
}

void CameraController::OnFrame() {
  LookTarget(false);
  if (SCA_BGMove* bg = SCA_BGMove::instance()) bg->UpPos(transform().position());
  if (isGameOver) AdvanceEndEffects(eng::Clock::frameDelta);
}
