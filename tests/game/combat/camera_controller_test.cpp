// The battle camera: pixel-perfect zoom, bounds from the stage's rooms, the follow with its shake
// and clamp, and the end-of-game effects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen_effects.hpp"
#include "engine/render/tile_map.hpp"
#include "engine/ui/screen.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/player_controller.hpp"
#include "game/levels/level_save_data.hpp"
#include "tests/support/game_world.hpp"

namespace {

class CameraTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    eng::Screen::SetSize(1280, 720);
    LevelSaveData::body = std::make_shared<LevelSaveData>();
    player = eng::SceneObject::Create("PlayerChar");
    player->Add<PlayerController>();
    cameraObject = eng::SceneObject::Create("Main Camera");
    cameraObject->transform.SetPosition({0, 0, -10});
    camera = cameraObject->Add<eng::Camera>();
    cam = cameraObject->Add<CameraController>();
  }

  /// A room under "Terrain" at (x, y) whose "Main(Physics)" map is painted from cell (0, 0),
  /// `width` by `height` cells.
  static void Room(float x, float y, int width, int height) {
    eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
    if (!terrain) terrain = eng::SceneObject::Create("Terrain");
    eng::SceneObject* room = eng::SceneObject::Create("Room", terrain);
    room->transform.SetPosition({x, y, 0});
    auto* map = eng::SceneObject::Create("Main(Physics)", room)->Add<eng::TileMap>();
    for (int cx = 0; cx < width; ++cx)
      for (int cy = 0; cy < height; ++cy)
        if (cx == 0 || cy == 0 || cx == width - 1 || cy == height - 1) map->SetCell(cx, cy, 0, 0);
  }

  /// Moves the camera all the way to where it is going this frame.
  void Snap() {
    eng::Clock::frameDelta = 1;
    cam->LookTarget(false);
  }
  eng::Vec3 At() const { return cameraObject->transform.position(); }

  eng::SceneObject* player = nullptr;
  eng::SceneObject* cameraObject = nullptr;
  eng::Camera* camera = nullptr;
  CameraController* cam = nullptr;
};

TEST_F(CameraTest, ThePixelPerfectZoomScalesWithTheScreenWidth) {
  struct Case {
    int width;
    float zoom;
    int ppu;
  };
  // 1280 / 1920 x 70 = 46.67 rounds to 47, and 47 x 1.5 = 70.5 keeps its whole part; halves of
  // n round to even (2400: 87.5 gives 88, 1440: 52.5 gives 52).
  const Case cases[] = {{1280, 1, 47}, {1280, 1.5f, 70}, {1920, 1, 70}, {2400, 1, 88}, {1440, 1, 52}, {160, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.zoom));
    EXPECT_EQ(CameraController::PixelsPerUnitFor(c.width, c.zoom), c.ppu);
  }
  // Made at 1280 by 720, the camera is pixel-perfect at zoom 1 with the screen as reference.
  EXPECT_TRUE(camera->pixelPerfect);
  EXPECT_EQ(camera->assetsPPU, 47);
  EXPECT_EQ(camera->refResolutionX, 1280);
  EXPECT_EQ(camera->refResolutionY, 720);
  EXPECT_EQ(camera->PixelsPerUnit(1280, 720), 47);
  eng::Screen::SetSize(2400, 1080);
  cam->initPixelPerfectCamera(1.5f);
  EXPECT_EQ(camera->assetsPPU, 132);
  EXPECT_EQ(camera->PixelsPerUnit(2400, 1080), 132);
}

TEST_F(CameraTest, BoundsComeFromTheRoomsUnderTerrain) {
  EXPECT_EQ(CameraController::instance(), cam);
  Room(0, 0, 60, 20);
  cam->initCamera();
  EXPECT_FLOAT_EQ(cam->minX, 15);
  EXPECT_FLOAT_EQ(cam->maxX, 45.5f);  // 60 - 14 - 0.5
  EXPECT_FLOAT_EQ(cam->maxY, 22);     // 0 + 20 - 8 + 10
  EXPECT_EQ(cam->lookTarget.Get(), player);
  // A second call (a new endless layer, say) measures from the same start.
  cam->initCamera();
  EXPECT_FLOAT_EQ(cam->minX, 15);
  EXPECT_FLOAT_EQ(cam->maxX, 45.5f);
  EXPECT_FLOAT_EQ(cam->maxY, 22);
  // A room built to the left of the start room opens the left bound to its own left edge.
  Room(-60, 5, 60, 10);
  cam->initCamera();
  EXPECT_FLOAT_EQ(cam->minX, -45);
  EXPECT_FLOAT_EQ(cam->maxX, 45.5f);
  EXPECT_FLOAT_EQ(cam->maxY, 22);
}

TEST_F(CameraTest, WithoutTerrainTheBoundsAreFarAndThePlayerIsStillFollowed) {
  for (bool emptyTerrain : {false, true}) {
    SCOPED_TRACE(emptyTerrain ? "Terrain without rooms" : "no Terrain");
    if (emptyTerrain) eng::SceneObject::Create("Terrain");
    cam->initCamera();
    EXPECT_FLOAT_EQ(cam->maxX, 1000);
    EXPECT_FLOAT_EQ(cam->maxY, 1000);
    EXPECT_FLOAT_EQ(cam->minX, 15);
    player->transform.SetPosition({300, 40, 0});
    Snap();
    EXPECT_EQ(At(), (eng::Vec3{300, 40, -10}));
  }
}

TEST_F(CameraTest, TheEndlessModeCapsTheTop) {
  Room(0, 0, 60, 20);
  LevelSaveData::body->isEndless = true;
  cam->initCamera();
  EXPECT_FLOAT_EQ(cam->maxY, 11);
  player->transform.SetPosition({20, 50, 0});
  Snap();
  EXPECT_FLOAT_EQ(At().y, 11);
}

TEST_F(CameraTest, TheFollowIsClampedToTheBounds) {
  cam->distance = 2;
  cam->minX = 15;
  cam->maxX = 45.5f;
  cam->maxY = 12;
  cam->lookTarget = player;
  struct Case {
    const char* what;
    eng::Vec3 target;
    eng::Vec3 camera;
  };
  const Case cases[] = {
      {"inside, raised by distance", {30, 3, 0}, {30, 5, -10}},
      {"left of minX", {2, 0, 0}, {15, 2, -10}},
      {"right of maxX", {80, 0, 0}, {45.5f, 2, -10}},
      {"above maxY", {30, 40, 0}, {30, 12, -10}},
      {"far below the stage: no lower bound", {30, -500, 0}, {30, -498, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->transform.SetPosition(c.target);
    Snap();
    EXPECT_EQ(At(), c.camera);
  }
  // Crossed bounds (a room narrower than the view): maxX wins.
  cam->minX = 15;
  cam->maxX = 5.5f;
  player->transform.SetPosition({30, 0, 0});
  Snap();
  EXPECT_FLOAT_EQ(At().x, 5.5f);
  player->transform.SetPosition({-30, 0, 0});
  Snap();
  EXPECT_FLOAT_EQ(At().x, 5.5f);
}

TEST_F(CameraTest, TheFollowEasesInByDistance) {
  cam->lookTarget = player;
  cam->minX = -1000;
  cam->maxX = cam->maxY = 1000;
  player->transform.SetPosition({10, 0, 0});  // 10 units away: (10 + 20) x 0.01 = 0.3 of the way
  eng::Clock::frameDelta = 0.01f;
  cam->LookTarget(false);
  EXPECT_NEAR(At().x, 3, 1e-4f);
  cameraObject->transform.SetPosition({0, 0, -10});
  cam->LookTarget(true);  // (10 + 100) x 0.01 = 1.1 counts as 1
  EXPECT_NEAR(At().x, 10, 1e-4f);
  // Without a target nothing moves.
  cam->lookTarget = nullptr;
  player->transform.SetPosition({50, 0, 0});
  EXPECT_FALSE(cam->LookTarget(true));
  EXPECT_NEAR(At().x, 10, 1e-4f);
}

TEST_F(CameraTest, PlusShakeSetsTheShakeAndItDecays) {
  cam->shakeV = 2;
  cam->PlusShake(0.5f);
  EXPECT_FLOAT_EQ(cam->shakeV, 0.5f);
  cam->PlusShake(0);
  cam->PlusShake(-3);
  EXPECT_FLOAT_EQ(cam->shakeV, 0.5f);
  cam->PlusShake(3);
  EXPECT_FLOAT_EQ(cam->shakeV, 3);

  // A shake moves the view by at most half its strength across and exactly a quarter of it up
  // or down, and falls by 10 a second until it ends.
  cam->lookTarget = player;
  cam->minX = -1000;
  cam->maxX = cam->maxY = 1000;
  eng::Clock::frameDelta = 0.05f;  // (0 + 20) x 0.05: the camera goes all the way each step
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const float before = cam->shakeV;
    cameraObject->transform.SetPosition({0, 0, -10});
    cam->LookTarget(false);
    if (before > 0) {
      EXPECT_LE(std::abs(At().x), before * 0.5f + 1e-5f);
      EXPECT_NEAR(std::abs(At().y), before * 0.25f, 1e-5f);
      EXPECT_NEAR(cam->shakeV, before - 0.5f, 1e-5f);
    } else {
      EXPECT_EQ(At(), (eng::Vec3{0, 0, -10}));
    }
  }
  EXPECT_LE(cam->shakeV, 1e-5f);
}

TEST_F(CameraTest, TheEndEffectsFadeInAndSwitchOff) {
  auto* effects = eng::SceneObject::Create("Volume", cameraObject)->Add<eng::ScreenEffects>();
  cam->GameClaer();
  EXPECT_TRUE(cam->isGameOver);
  EXPECT_TRUE(effects->chromaticAberration.active);
  EXPECT_TRUE(effects->vignette.active);
  EXPECT_EQ(effects->vignette.intensity, 0);
  Frames(60);  // a second: the aberration is full, the vignette at 0.2
  EXPECT_FLOAT_EQ(effects->chromaticAberration.intensity, 1);
  EXPECT_NEAR(effects->vignette.intensity, 0.2f, 1e-3f);
  Frames(170);  // 0.2 a second up to 0.7, then 5 a second to the top of its range
  EXPECT_FLOAT_EQ(effects->vignette.intensity, 1);
  cam->StopEFT();
  EXPECT_FALSE(effects->chromaticAberration.active);
  EXPECT_FALSE(effects->vignette.active);
  EXPECT_TRUE(cam->isGameOver);
}

TEST_F(CameraTest, MissingPartsAreLoggedAndPlayGoesOn) {
  cam->GameClaer();
  EXPECT_FALSE(cam->isGameOver);
  EXPECT_TRUE(log->HasError("no ScreenEffects under \"Main Camera\""));
  eng::SceneObject* terrain = eng::SceneObject::Create("Terrain");
  eng::SceneObject::Create("Bare", terrain);
  Room(0, 0, 60, 20);
  cam->initCamera();
  EXPECT_TRUE(log->HasError("the room \"Bare\" has no \"Main(Physics)\""));
  EXPECT_FLOAT_EQ(cam->maxX, 45.5f);
  // A camera object without an engine camera cannot zoom.
  eng::SceneObject::Create("Loose")->Add<CameraController>();
  EXPECT_TRUE(log->HasError("no Camera on \"Loose\""));
}

}  // namespace
