#pragma once
#include <cstdint>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen_effects.hpp"
#include "game/framework/instance_base.hpp"

/// The battle camera's controller, on the object with the engine camera: the pixel-perfect
/// zoom, the bounds measured from the stage's rooms under "Terrain", a smoothed follow of the
/// player with a shake, and the end-of-game screen effects. One per battle scene; others reach
/// it through `instance()`, which is null in scenes without one. The bounds are measured, so
/// no authored range mesh is kept.
class CameraController : public InstanceBase<CameraController> {
 public:
  /// Height of the camera above its target, in world units (set on the camera object).
  float distance = 0;
  /// Set on the camera object; the follow speed is fixed by the code.
  float cameraSpeed = 0;
  /// What the camera follows: the player once `initCamera` ran (or the player controller
  /// pointed it there). Nothing moves the camera while it is dead.
  eng::Ref<eng::SceneObject> lookTarget;
  /// Shake strength; 0 is still. It falls by 10 a second while the camera follows.
  float shakeV = 0;
  /// Highest camera y.
  float maxY = 0;
  /// Lowest camera x; 0 (unset) becomes 15 in `initCamera`, which lowers it to 15 right of the
  /// leftmost room's left edge.
  float minX = 0;
  /// Highest camera x; it wins over `minX` when the two cross.
  float maxX = 0;
  /// The screen effects under the camera, found by `GameClaer`.
  eng::Ref<eng::ScreenEffects> volume;
  /// The end-of-game effects are fading in.
  bool isGameOver = false;

  /// Registers this component as the instance; true.
  bool init() override;
  /// Sets the engine camera's pixel-perfect mode for the current screen: art pixels per unit
  /// = the whole part of (n x zoom), n = screen width / 1920 x 70 rounded half to even; the
  /// reference resolution is the screen size. Called with 1 when the camera is created.
  void initPixelPerfectCamera(float zoom);
  /// Measures the bounds from the rooms under "Terrain" (1000 without any) and follows the
  /// player. Called by the battle set-up whenever a stage or endless layer is ready.
  void initCamera();
  /// One follow step towards the target (shake, clamp, smoothing); false always.
  bool LookTarget(bool isFast);
  void SetTarget(eng::SceneObject* tar) { lookTarget = tar; }
  /// Sets the shake to `v` when v > 0 (it does not add); 0 or less leaves it.
  void PlusShake(float v);
  /// Starts fading in the chromatic aberration and the vignette.
  void GameClaer();
  /// Switches both effects off (the fade stays marked as running).
  void StopEFT();

  /// The pixels per unit `initPixelPerfectCamera` gives a screen `screenWidth` pixels wide.
  static int PixelsPerUnitFor(int screenWidth, float zoom);

  void OnCreate() override;
  void OnFrame() override;

 private:
  void AdvanceEndEffects(float dt);
  float ShakeNoise(float lo, float hi);

  // The bounds as authored on the camera object: every `initCamera` measures from these, so a
  // second call (a new endless layer) gives the same bounds as the first instead of drifting.
  bool authoredKept_ = false;
  float authoredMaxY_ = 0, authoredMinX_ = 0, authoredMaxX_ = 0;
  // The shake's own sequence: shaking never moves the game's random rolls.
  std::uint32_t noise_ = 0x2545f491u;
};
