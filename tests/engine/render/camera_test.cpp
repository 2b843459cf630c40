/*
 * Checks the camera's pixel arithmetic, its shake over time and the screen effects handed to the
 * renderer. The pixel tests ask the camera directly with a given screen size, while shake and
 * effects need Frames to advance the headless world before their result can be read.
 */
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include "engine/core/clock.hpp"
#include "engine/render/screen_effects.hpp"
#include "tests/support/headless_world.hpp"

namespace {

class CameraTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    camera = eng::SceneObject::Create("Main Camera")->Add<eng::Camera>();
  }
  eng::Camera* camera = nullptr;
};

// A reference size of 0 by 0 stands for the screen itself, which gives a factor of 1.
struct PixelCase {
  int ppu, refW, refH, screenW, screenH;
  float expectedScreenPixelsPerUnit;
};

TEST_F(CameraTest, PixelPerfectScalesArtPixelsByWholeNumbers) {
  const PixelCase cases[] = {
      {47, 0, 0, 1280, 720, 47},  // reference = the screen: one art pixel per screen pixel
      {70, 0, 0, 1920, 1080, 70},      {47, 640, 360, 1280, 720, 94},  // twice the reference fits
      {47, 640, 360, 1000, 700, 47},                                   // 1.56 times fits only once
      {47, 1920, 1080, 1280, 720, 47},                                 // a screen smaller than the reference stays at 1
  };
  for (const auto& c : cases) {
    camera->SetPixelPerfect(c.ppu, c.refW, c.refH);
    // The factor is the smaller of the width and height ratios, rounded down but at least 1. For
    // 640x360 on 1000x700 the ratios are 1.56 and 1.94, so it is 1; on 1280x720 both are 2, giving
    // 47 * 2 = 94.
    EXPECT_EQ(camera->PixelsPerUnit(c.screenW, c.screenH), c.expectedScreenPixelsPerUnit)
        << c.ppu << " " << c.refW << "x" << c.refH << " on " << c.screenW << "x" << c.screenH;
  }
  camera->SetPixelPerfect(70);
  // 1080 screen pixels at 70 per unit show 15.43 units from top to bottom.
  EXPECT_NEAR(2 * camera->VisibleHalfHeight(1920, 1080), 15.43f, 0.01f);
}

TEST_F(CameraTest, PixelPerfectViewSnapsToScreenPixels) {
  camera->SetPixelPerfect(50);
  camera->transform().SetLocalPosition({0.013f, -0.029f, -10});  // 0.65 and -1.45 pixels
  // At 50 pixels per unit the camera snaps to pixel (1, -1), which is the world point (0.02,
  // -0.02), so that point lands exactly in the middle.
  eng::Vec2 centre = camera->WorldToScreen({0.02f, -0.02f, 0}, 1280, 720);
  EXPECT_FLOAT_EQ(centre.x, 640);
  EXPECT_FLOAT_EQ(centre.y, 360);
  camera->pixelPerfect = false;
  EXPECT_NE(camera->WorldToScreen({0.02f, -0.02f, 0}, 1280, 720).x, 640);
}

TEST_F(CameraTest, ShakeStaysWithinItsAmplitudeAndFades) {
  camera->Shake(0.5f, 0.5f);
  camera->Shake(0.1f, 3);  // weaker: ignored while the first runs
  float largest = 0;
  for (int i = 0; i < 20; ++i) {
    Frames(1, 0.02f);
    eng::Vec2 s = camera->shake();
    EXPECT_LE(std::abs(s.x), 0.5f);
    EXPECT_LE(std::abs(s.y), 0.5f);
    largest = std::max(largest, std::abs(s.x));
  }
  // Guards against a shake that passes the limits above by not moving at all.
  EXPECT_GT(largest, 0.05f);
  Frames(10, 0.02f);  // past 0.5 s
  // 30 frames of 0.02 s make 0.6 s. Had the weaker 3 s shake been queued or mixed in, the view
  // would still be moving.
  EXPECT_EQ(camera->shake(), eng::Vec2{});
  camera->Shake(1, 1);
  Frames(1, 0.02f);
  eng::Vec2 held = camera->shake();
  eng::Clock::timeScale = 0;
  Frames(5);
  EXPECT_EQ(camera->shake(), held);  // paused: the view holds still
}

TEST_F(CameraTest, ScreenEffectsReachTheBackendOnlyWhileActive) {
  auto* fx = camera->sceneObject()->Add<eng::ScreenEffects>();
  fx->vignette = {true, 2.5f};  // held at the top of its range
  fx->chromaticAberration = {false, 0.7f};
  Frames(1);
  EXPECT_EQ(renderer.screenEffects.vignetteIntensity, 1);
  // An inactive effect is sent as 0, but its own value of 0.7 is kept for when it is switched on.
  EXPECT_EQ(renderer.screenEffects.chromaticAberration, 0);
  fx->chromaticAberration.active = true;
  Frames(1);
  EXPECT_FLOAT_EQ(renderer.screenEffects.chromaticAberration, 0.7f);
  fx->SetEnabled(false);
  Frames(1);
  // Disabling the component must also clear what was sent before, or the last effect would stay on
  // the screen.
  EXPECT_EQ(renderer.screenEffects, eng::ScreenEffectSettings{});
}

}  // namespace
