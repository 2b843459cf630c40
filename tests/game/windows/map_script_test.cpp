// The maps played from the recorded input scripts the game replays too: a walk through the first
// stage of seed 2 with the map window opened, dragged, pinched and closed; and the warp test
// stage's portals, lit by walking and warped between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/random.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "tests/game/windows/map_fixture.hpp"

namespace map_test {
namespace {

// The frame numbers in each test below mark moments in these scripts, so changing a script means
// working those numbers out again.
constexpr const char* kWalkScript = "tests/fixtures/input/map_walk.txt";
constexpr const char* kWarpScript = "tests/fixtures/input/warp.txt";

// Effect sources playing the clip `name` now.
int Playing(const std::string& name) {
  // A count rather than a yes or no lets a test demand exactly one source, so a clip started twice
  // fails as well. With no source list the answer is 0.
  int n = 0;
  if (AudioManager::efSource)
    for (const auto& r : *AudioManager::efSource)
      if (eng::SoundSource* s = r.Get(); s && s->IsPlaying() && s->clip() && s->clip()->name == name) ++n;
  return n;
}

using MapScriptTest = MapWorld;

TEST_F(MapScriptTest, TheWalkClearsTheFogAlongItsPathAndTheWindowPansZoomsAndStopsTime) {
  // Frames of the script.
  constexpr int kOpened = 323, kDragFrom = 339, kDragTo = 366, kPinchFrom = 379, kPinchTo = 406, kClosed = 443,
                kEnd = 700;
  // The seed goes in before the scene loads, because the recorded walk only fits the stage laid
  // out from that seed.
  eng::Random::Seed(2);
  ASSERT_TRUE(eng::Scenes::LoadNow("Level_1"));
  // The script is installed after the load, so its frames and the loop's run together from the
  // first Frames(1). StartScene is not used here: it runs a varying number of frames first.
  ReplayFile(kWalkScript);
  std::vector<eng::Vec3> path;
  // Indexed by loop frame. A frame skipped because the player or the corner map is not ready keeps
  // 0 here and adds nothing to the path.
  std::vector<float> xs(kEnd, 0);
  float panFrom = 0, zoomFrom = 0;
  int markerChecks = 0;
  for (int frame = 1; frame < kEnd; ++frame) {
    Frames(1);
    CharacterEntity* player = Player();
    UI_MiniMap* corner = Corner();
    if (!player || !corner || corner->maskList.empty()) continue;
    const eng::Vec3 at = player->transform().position();
    path.push_back(at);
    xs[static_cast<std::size_t>(frame)] = at.x;
    // The corner marker follows the player: 220 x s behind where it faces, at zoom 0.8.
    if (frame % 50 == 0 && player->transform().localScale.x > 0) {
      const float s = corner->sclRate;
      // Adding targetPos.x takes the pan back out of the marker's place. At zoom 0.8 a player at x
      // 10 gives 10 * 100 * 0.8 - 176 = 624. The shift changes sign when the player faces left,
      // hence the test on localScale.x.
      EXPECT_NEAR(corner->playerIcon->anchoredPosition().x + corner->targetPos.x, at.x * 100 * s - 220 * s, 15)
          << "frame " << frame;
      ++markerChecks;
    }
    if (frame == kOpened) {
      ASSERT_NE(WindowView(), nullptr) << "M opened the map";
      EXPECT_FALSE(WindowView()->isWarp);
      EXPECT_EQ(eng::Clock::timeScale, 0);
      EXPECT_EQ(GameManager::gameState, GameState::Pause);
      EXPECT_NEAR(WindowView()->sclRate, 0.4f, 1e-5f);
    }
    if (frame == kDragFrom) panFrom = WindowView()->targetPos.x;
    if (frame == kDragTo) {
      // A pixel moves the map (1 - zoom) * 4 + 6 units, which is 8.4 at the opening zoom of 0.4.
      // The target grows as the finger goes left, so 100 pixels add 840.
      EXPECT_NEAR(WindowView()->targetPos.x - panFrom, 100 * 8.4f, 0.1f) << "100 pixels left";
    }
    if (frame == kPinchFrom) zoomFrom = WindowView()->sclRate;
    if (frame == kPinchTo) {
      // A thousandth of zoom for each pixel the fingers part: 300 pixels take 0.4 to 0.7, inside
      // the limits, so no clamp hides part of the change.
      EXPECT_NEAR(WindowView()->sclRate - zoomFrom, 0.3f, 1e-4f) << "the fingers 300 pixels apart";
    }
    if (frame == kClosed) {
      EXPECT_EQ(Window(), nullptr) << "M closed it";
      EXPECT_EQ(eng::Clock::timeScale, 1);
      EXPECT_EQ(GameManager::gameState, GameState::Run);
    }
  }
  // At most 13 frames below 700 divide by 50, and those with the player facing left are passed
  // over. This keeps the marker check from passing without having run.
  EXPECT_GT(markerChecks, 4);
  EXPECT_GT(xs[300] - xs[20], 10) << "the player walked";
  EXPECT_NEAR(xs[kClosed], xs[kOpened], 1e-4f) << "time stood still while the map was open";
  EXPECT_GT(xs[kEnd - 1] - xs[kClosed], 5) << "and walked on after";

  // Every fog texel: clear within 6 units of the path (a little less, for the step of a frame),
  // untouched 20 or more away. Clear is at most 0.01 above 0: the reveal lowers a texel only by
  // more than that, and a walk lowers its target by less in a frame.
  int clear = 0, untouched = 0;
  for (const auto& cell : Corner()->maskList) {
    const eng::Texture& t = *cell.image->texture();
    for (int ty = 0; ty < t.height(); ++ty)
      for (int tx = 0; tx < t.width(); ++tx) {
        // Cell origins are in map units, 100 to a world unit, and texels lie 100 map units apart,
        // so one texel is one world unit. In a cell starting at 2400, texel 5 lies at x = (2400 +
        // 500) / 100 = 29.
        const eng::Vec2 q{(cell.at.x + static_cast<float>(tx) * 100) / 100,
                          (cell.at.y + static_cast<float>(ty) * 100) / 100};
        float nearest = std::numeric_limits<float>::max();
        for (const eng::Vec3& p : path) nearest = std::min(nearest, (eng::Vec2{p.x, p.y} - q).Length());
        const int alpha = Alpha(cell.name, tx, ty);
        if (nearest <= 5.8f) {
          // An alpha of 0.01 is 2.55 in a byte, so 3 is the highest value that still counts as
          // clear. Texels between 5.8 and 20.2 away are the soft edge and are not checked.
          EXPECT_LE(alpha, 3) << cell.name << " " << tx << "," << ty;
          ++clear;
        } else if (nearest >= 20.2f) {
          EXPECT_EQ(alpha, 255) << cell.name << " " << tx << "," << ty;
          ++untouched;
        }
      }
  }
  EXPECT_GT(clear, 300);
  EXPECT_GT(untouched, 1000);
  // The window's view showed the same textures.
  EXPECT_EQ(LevelSaveData::textureDic.size(), Corner()->maskList.size());
  for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
}

TEST_F(MapScriptTest, PortalsLitByWalkingAreWarpedToFromTheList) {
  constexpr int kFirstMap = 34, kRefused = 64, kClosed = 94, kSecondMap = 564, kUnlitTap = 604, kEnd = 720;
  ASSERT_TRUE(eng::Scenes::LoadNow("WarpTest"));
  ReplayFile(kWarpScript);
  // Reads the active rows only, as rows past the portals stay hidden. It goes through WindowView()
  // unchecked, so call it only while the map window is open.
  auto rows = [] {
    std::vector<std::string> texts;
    for (const auto& row : WindowView()->portalListGrid->children())
      if (row->IsActiveSelf()) texts.push_back(row->transform.Find("Text")->sceneObject()->Get<eng::UiLabel>()->text());
    return texts;
  };
  // Frames count from 1, so 0 means not seen yet. The three are filled in order: the warp starts,
  // the player lands, control returns.
  int warpFrame = 0, landFrame = 0, controlFrame = 0;
  eng::Vec3 landed;
  bool warpSound = false;
  for (int frame = 1; frame < kEnd; ++frame) {
    // Taken before the frame runs, so that the frame in which the window goes away can be told
    // apart below.
    const bool wasOpen = Window() != nullptr;
    Frames(1);
    CharacterEntity* player = Player();
    if (!player) continue;
    const eng::Vec3 at = player->transform().position();
    if (frame == kFirstMap) {
      ASSERT_NE(WindowView(), nullptr) << "F at the first portal opened the warp map";
      EXPECT_TRUE(WindowView()->isWarp);
      EXPECT_NEAR(WindowView()->sclRate, 0.2f, 1e-5f);
      EXPECT_EQ(rows(), (std::vector<std::string>{"精英附近(8,14)", "？？？", "？？？", "？？？"}));
      EXPECT_EQ(WindowView()->portaNowIndex, 0);
      EXPECT_EQ(eng::Clock::timeScale, 0);
    }
    if (frame == kRefused) {
      EXPECT_EQ(Playing("错误"), 1) << "nothing else is lit: nowhere to go";
      EXPECT_NE(Window(), nullptr);
      // The target equals the current portal, which is why the warp was refused.
      EXPECT_EQ(WindowView()->targetPortaIndex, 0);
    }
    if (frame == kClosed) {
      EXPECT_EQ(Window(), nullptr) << "K closed it";
      EXPECT_EQ(eng::Clock::timeScale, 1);
    }
    if (frame == kSecondMap) {
      ASSERT_NE(WindowView(), nullptr) << "F at the third portal";
      EXPECT_EQ(LevelSaveData::body->portalList.size(), 3u) << "walking lit the second and the third";
      EXPECT_EQ(rows(), (std::vector<std::string>{"精英附近(8,14)", "传送门(45,14)", "精英附近(74,14)", "？？？"}));
      EXPECT_EQ(WindowView()->portaNowIndex, 2);
      // From x 60.5 the second portal, at 36.5, is 24 away and the first, at 6.5, is 54 away.
      EXPECT_EQ(WindowView()->targetPortaIndex, 1) << "the nearer lit one";
    }
    if (frame == kUnlitTap) {
      EXPECT_EQ(WindowView()->targetPortaIndex, 1) << "the unlit row takes no tap";
      EXPECT_EQ(Playing("点击"), 0);
    }
    // The window also closes at kClosed, by key. Only a close after the second opening is the
    // warp.
    if (wasOpen && !Window() && frame > kSecondMap) {
      warpFrame = frame;
      EXPECT_EQ(player->state(), eng::Name("Warp"));
      EXPECT_FALSE(player->rigidbodyCtrl->isCanCtrl);
      EXPECT_EQ(eng::Clock::timeScale, 1);
      EXPECT_EQ(GameManager::gameState, GameState::Run);
      warpSound = Playing("符文传送") == 1;
    }
    // The player already walked past x 36.5 on the way to the third portal, so the position counts
    // only once the warp has begun.
    if (warpFrame && !landFrame && std::fabs(at.x - 36.5f) < 0.01f) {
      landFrame = frame;
      landed = at;
    }
    if (landFrame && !controlFrame && player->rigidbodyCtrl->isCanCtrl) {
      controlFrame = frame;
      EXPECT_NE(player->state(), eng::Name("Warp")) << "the warp state cleared";
    }
  }
  ASSERT_GT(warpFrame, 0) << "\"ActBtn\" warped";
  EXPECT_TRUE(warpSound);
  ASSERT_GT(landFrame, 0);
  // Frames become seconds at 60 a second: half a second is 30 frames, and the tolerance admits 28
  // to 32.
  EXPECT_NEAR(static_cast<float>(landFrame - warpFrame) / 60, 0.5f, 0.04f);
  // Put 0.05 above the floor (at y 2) on the second portal, and falling the last bit since.
  EXPECT_LE(landed.y, 2.0501f);
  EXPECT_GT(landed.y, 2.01f);
  ASSERT_GT(controlFrame, 0);
  // A fifth of a second is 12 frames, with 10 to 14 admitted.
  EXPECT_NEAR(static_cast<float>(controlFrame - landFrame) / 60, 0.2f, 0.04f);
  for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
}

}  // namespace
}  // namespace map_test
