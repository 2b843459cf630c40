#include "engine/anim/timeline.hpp"

#include <gtest/gtest.h>

#include "tests/engine/anim/anim_test_support.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using anim_test::Clip;

class TimelineTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    standIn = eng::SceneObject::Create("PlayerTimeLine");
    fx = eng::SceneObject::Create("Fx");
    auto asset = std::make_shared<eng::TimelineAsset>();
    asset->duration = 1;
    eng::TimelineAsset::Track walk;
    walk.binding = "PlayerTimeLine";
    auto stride = Clip(R"({"length": 0.5, "tracks": [
        {"property": "position.x", "keys": [[0, 0, 4, 4], [0.5, 2, 4, 4]]}]})");
    // Starts at 0.2 s and lasts 0.5 s, so the walk is over at 0.7 s.
    walk.clips.push_back({0.2f, 0.5f, 1, false, stride});
    eng::TimelineAsset::Track show;
    show.binding = "Fx";
    show.active = {{0.5f, 0.8f}};
    asset->tracks = {walk, show};
    director = eng::SceneObject::Create("Director")->Add<eng::Timeline>();
    director->playOnEnable = false;
    director->timeline = asset;
    director->AddStoppedListener([this](eng::Timeline&) { ++stops; });
  }
  eng::SceneObject* standIn = nullptr;
  eng::SceneObject* fx = nullptr;
  eng::Timeline* director = nullptr;
  int stops = 0;
};

TEST_F(TimelineTest, DrivesStandInsAndSaysWhenItStops) {
  director->Play();
  Frames(3, 0.1f);  // 0.3 s: 0.1 s into the walk
  // The stride moves 4 units per second, so 0.1 s into it the object stands at 0.4; its last key
  // is 2.
  EXPECT_NEAR(standIn->transform.localPosition.x, 0.4f, 1e-4f);
  EXPECT_FALSE(fx->IsActiveSelf());
  Frames(3, 0.1f);  // 0.6 s
  EXPECT_TRUE(fx->IsActiveSelf());
  Frames(2, 0.1f);  // 0.8 s: the walk is over and holds its last pose
  EXPECT_NEAR(standIn->transform.localPosition.x, 2.0f, 1e-4f);
  EXPECT_FALSE(fx->IsActiveSelf());
  EXPECT_EQ(stops, 0);
  // These steps lead to 1.3 s, past the one-second duration, and the listener must hear of the end
  // once.
  Frames(5, 0.1f);
  EXPECT_FALSE(director->IsPlaying());
  EXPECT_EQ(stops, 1);
}

TEST_F(TimelineTest, StopNotifiesButDisablingStopsQuietly) {
  director->Play();
  Frames(2, 0.1f);
  director->Stop();
  director->Stop();
  EXPECT_EQ(stops, 1);
  director->Play();
  director->sceneObject()->SetActive(false);
  // Two seconds would be enough to finish the timeline, so a late stop notice would be counted by
  // now.
  Frames(20, 0.1f);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(director->IsPlaying());
}

}  // namespace
