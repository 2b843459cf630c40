// The battle camera in the test stage: it follows the recorded walk the game replays, and at
// a desktop's, a phone's and a 4:3 screen its bounds keep the view inside the room with both
// outer walls in sight.
#include <string>

#include "engine/render/camera.hpp"
#include "engine/ui/screen.hpp"
#include "game/combat/camera_controller.hpp"
#include "tests/game/combat/player_fixture.hpp"

namespace combat_test {
namespace {

// The room: outer walls three cells thick, x -14 to -11 and 47 to 50.
constexpr float kRoomLeft = -14, kLeftFace = -11, kRightFace = 47, kRoomRight = 50;

TEST_F(PlayerWorld, TheWalkScriptIsFollowedByTheCamera) {
  ReplayFile("tests/fixtures/input/test_stage_walk.txt");
  Frames(1);  // frame @0 sets the stage up
  CameraController* cam = CameraController::instance();
  ASSERT_NE(cam, nullptr);
  CharacterEntity* player = PlayerController::instance()->entity.Get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(cam->lookTarget.Get(), player->sceneObject());
  EXPECT_FLOAT_EQ(cam->minX, 1);      // the room's left edge + 15
  EXPECT_FLOAT_EQ(cam->maxX, 35.5f);  // -14 + 64 - 14 - 0.5
  Frames(59);
  const eng::Vec3 start = cam->transform().position();
  EXPECT_FLOAT_EQ(start.x, 1);  // the player at -4.5 is left of the bound
  Frames(400);
  const eng::Vec3 at = cam->transform().position();
  const eng::Vec3 p = Pos(player);
  EXPECT_GT(p.x, 4.5f);
  EXPECT_NEAR(p.y, kFloorY, 0.05f);
  EXPECT_NEAR(at.x, p.x, 0.05f);
  EXPECT_NEAR(at.y, p.y + cam->distance, 0.05f);
  EXPECT_GT(at.x - start.x, 3.5f);
}

TEST_F(PlayerWorld, AtEveryScreenTheViewStaysInTheRoomWithItsWallsInSight) {
  CharacterEntity* player = StartPlayer({-4.5f, kFloorY + 0.05f});
  ASSERT_NE(player, nullptr);
  CameraController* cam = CameraController::instance();
  ASSERT_NE(cam, nullptr);
  auto* camera = cam->sceneObject()->Get<eng::Camera>();
  struct Size {
    int w, h;
  };
  for (Size s : {Size{1280, 720}, Size{2400, 1080}, Size{1024, 768}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    eng::Screen::SetSize(s.w, s.h);
    cam->initPixelPerfectCamera(1);
    const float halfWidth = static_cast<float>(s.w) / 2 / camera->PixelsPerUnit(s.w, s.h);
    const float halfHeight = camera->VisibleHalfHeight(s.w, s.h);
    for (float x : {-11.0f, 45.0f}) {
      player->transform().SetPosition({x, kFloorY, 0});
      Seconds(1);
      const eng::Vec3 at = cam->transform().position();
      const float left = at.x - halfWidth, right = at.x + halfWidth;
      EXPECT_GE(left, kRoomLeft);
      EXPECT_LE(right, kRoomRight);
      if (x < 0) {
        EXPECT_LT(left, kLeftFace - 1) << "the left wall is cropped away";
      } else {
        EXPECT_GT(right, kRightFace + 1) << "the right wall is cropped away";
      }
      // Standing on the floor, the view holds solid ground below and the ceiling's rock above.
      EXPECT_GE(at.y - halfHeight, -14);
      EXPECT_LE(at.y + halfHeight, 14);
    }
  }
}

}  // namespace
}  // namespace combat_test
