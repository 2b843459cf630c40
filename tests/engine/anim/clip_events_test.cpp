/*
 * Plays clips written as JSON on a hero object and checks which events reach the receiver, on
 * which frame, and which properties the tracks write. Frames advance by a fixed step, often 0.1 s,
 * so each event time falls in a known frame. The receiver keeps its calls in order, and the log
 * holds the errors for events that could not be delivered.
 */
#include <gtest/gtest.h>

#include "engine/anim/clip_player.hpp"
#include "engine/core/clock.hpp"
#include "engine/render/sprite_view.hpp"
#include "tests/engine/anim/anim_test_support.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using anim_test::Clip;
using anim_test::Receiver;

/// Replaces the clip playing on its object when an event asks it to.
class Swapper : public eng::Component {
 public:
  // Called by an event of the playing clip, so the player has its clip replaced while it is still
  // working through the old one's events. Without a player on the object it does nothing.
  void Swap(const std::string& clip) {
    if (auto* p = sceneObject()->Get<eng::ClipPlayer>()) p->Play(clip);
  }
};

class ClipEventsTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    Receiver::RegisterMethods();
    eng::EventMethods::Register<Swapper>("Swap", &Swapper::Swap);
    hero = eng::SceneObject::Create("Hero");
    receiver = hero->Add<Receiver>();
    player = hero->Add<eng::ClipPlayer>();
  }
  // A failed assertion here ends this helper only; the calling test goes on, already marked as
  // failed.
  void Play(const std::shared_ptr<eng::AnimClip>& clip) { ASSERT_TRUE(player->Play(clip)); }

  eng::SceneObject* hero = nullptr;
  Receiver* receiver = nullptr;
  eng::ClipPlayer* player = nullptr;
};

TEST_F(ClipEventsTest, EventsFireOnTheFrameWhoseAdvanceReachesThem) {
  Play(Clip(R"({"length": 1, "events": [
      {"time": 0, "function": "Ping"},
      {"time": 0.25, "function": "Number", "int": 7},
      {"time": 1, "function": "Text", "string": "end"}]})"));
  // Twelve steps of 0.1 s run 0.2 s past the end, so an event fired again after the end would
  // show.
  Frames(12, 0.1f);
  ASSERT_EQ(receiver->calls.size(), 3u);
  EXPECT_EQ(receiver->calls[0].what, "Ping");
  EXPECT_EQ(receiver->calls[0].frame, 0);  // [0, 0.1]
  EXPECT_EQ(receiver->calls[1].what, "Number:7");
  EXPECT_EQ(receiver->calls[1].frame, 2);  // (0.2, 0.3]
  EXPECT_EQ(receiver->calls[2].what, "Text:end");
  EXPECT_EQ(receiver->calls[2].frame, 9);  // the advance that reaches the end
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ClipEventsTest, ALoopingClipFiresOncePerPass) {
  Play(Clip(R"({"length": 0.5, "loop": true, "events": [{"time": 0.25, "function": "Ping"}]})"));
  Frames(20, 0.1f);
  std::vector<int> frames;
  for (auto& c : receiver->calls) frames.push_back(c.frame);
  // Five steps make a pass of 0.5 s, and 0.25 is reached on the third of them, so the frames are 2
  // and then every fifth one; 20 steps hold four passes.
  EXPECT_EQ(frames, (std::vector<int>{2, 7, 12, 17}));
}

TEST_F(ClipEventsTest, NoEventFiresAtTimeScaleZeroExceptOnRealTime) {
  Play(Clip(R"({"length": 1, "events": [{"time": 0, "function": "Ping"},
                                        {"time": 0.05, "function": "Number", "int": 1}]})"));
  eng::Clock::timeScale = 0;
  Frames(30);
  EXPECT_TRUE(receiver->calls.empty());
  EXPECT_EQ(player->time(), 0);

  player->unscaledTime = true;
  // Four frames of 1/60 s make about 0.067 s, enough to pass the event at 0.05. Ping at time 0 is
  // still due, since the frozen frames did not use it up.
  Frames(4);
  EXPECT_EQ(receiver->Names(), (std::vector<std::string>{"Ping", "Number:1"}));
}

TEST_F(ClipEventsTest, ArgumentsReachTheSignatureTheMethodAsksFor) {
  eng::SceneObject::Create("Blade", hero);
  Play(Clip(R"({"length": 1, "events": [
      {"time": 0.1, "function": "Text", "string": "Attack", "int": 3},
      {"time": 0.1, "function": "Number", "string": "Attack", "int": 3},
      {"time": 0.1, "function": "Amount", "float": 0.5},
      {"time": 0.1, "function": "Target", "object": "Blade"},
      {"time": 0.1, "function": "Target", "object": "Gone"},
      {"time": 0.1, "function": "Nobody"}]})"));
  Frames(3, 0.1f);
  // Six events are due at the same time but four arrive: the method's parameter picks the string,
  // int, float or object, and the events for "Gone" and "Nobody" end as log errors.
  EXPECT_EQ(receiver->Names(),
            (std::vector<std::string>{"Text:Attack", "Number:3", "Amount:0.500000", "Target:Blade"}));
  EXPECT_TRUE(log->HasError("no object \"Gone\" below \"Hero\""));
  EXPECT_TRUE(log->HasError("event \"Nobody\" has no receiver on \"Hero\""));
}

TEST_F(ClipEventsTest, AnEventThatReplacesTheClipStopsTheOldClipsEvents) {
  hero->Add<Swapper>();
  player->clips.push_back(
      Clip(R"({"length": 1, "events": [{"time": 0, "function": "Text", "string": "second"}]})", "Anim/Test/Second"));
  Play(Clip(R"({"length": 1, "events": [
      {"time": 0.1, "function": "Swap", "string": "Second"},
      {"time": 0.1, "function": "Ping"}]})"));
  Frames(3, 0.1f);
  // Ping shares its time with the swap but is listed after it, so it must be dropped, while the
  // new clip still fires its own event at time 0.
  EXPECT_EQ(receiver->Names(), (std::vector<std::string>{"Text:second"}));
  EXPECT_TRUE(player->IsPlaying("Second"));
}

TEST_F(ClipEventsTest, TracksWritePositionRotationSpriteColourAndActivation) {
  auto* body = eng::SceneObject::Create("Body", hero);
  auto* view = body->Add<eng::SpriteView>();
  auto* fx = eng::SceneObject::Create("Fx", hero);
  hero->transform.SetLocalEulerAngles({0, 180, 0});  // facing left
  auto clip = Clip(R"({"length": 1, "tracks": [
      {"property": "position.y", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
      {"property": "rotation.z", "keys": [[0, 0, 90, 90], [1, 90, 90, 90]]},
      {"path": "Body", "property": "color.a", "keys": [[0, 1, -1, -1], [1, 0, -1, -1]]},
      {"path": "Fx", "property": "active", "keys": [[0, false], [0.3, true]]}]})");
  auto a = std::make_shared<eng::Sprite>();
  auto b = std::make_shared<eng::Sprite>();
  clip->spriteTracks.push_back({"Body", {{0, a}, {0.4f, b}}});
  Play(clip);

  Frames(2, 0.1f);
  // At 0.2 s the height, rising by 1 per second, is 0.2 and the alpha, falling from 1, is 0.8. The
  // second sprite waits for 0.4 s and Fx for 0.3 s, so both show only at the next check, at 0.5 s.
  EXPECT_NEAR(hero->transform.localPosition.y, 0.2f, 1e-4f);
  EXPECT_NEAR(view->color.a, 0.8f, 1e-4f);
  EXPECT_EQ(view->sprite, a);
  EXPECT_FALSE(fx->IsActiveSelf());
  Frames(3, 0.1f);
  EXPECT_EQ(view->sprite, b);
  EXPECT_TRUE(fx->IsActiveSelf());
  // The clip turns about z; the facing it did not animate stays.
  eng::Vec3 right = hero->transform.rotation() * eng::Vec3{1, 0, 0};
  // Halfway through the clip the turn is 45 of its 90 degrees, joined to the 180 about y set
  // before playing.
  eng::Vec3 expected = eng::Quat::Euler(0, 180, 45) * eng::Vec3{1, 0, 0};
  EXPECT_NEAR(right.x, expected.x, 1e-4f);
  EXPECT_NEAR(right.y, expected.y, 1e-4f);
}

TEST_F(ClipEventsTest, PlayerFindsClipsByNameAndStopsOnRequest) {
  player->clips.push_back(Clip(R"({"length": 1, "loop": true, "tracks": [
      {"property": "position.x", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}]})",
                               "Anim/Test/DoorSwitchDown"));
  EXPECT_FALSE(player->Play("Missing"));
  EXPECT_FALSE(player->Play("Missing"));
  EXPECT_EQ(log->Count("ClipPlayer on \"Hero\": no clip \"Missing\""), 1);
  ASSERT_TRUE(player->Play("DoorSwitchDown"));
  Frames(3, 0.1f);
  EXPECT_TRUE(player->IsPlaying("DoorSwitchDown"));
  player->Stop();
  float x = hero->transform.localPosition.x;
  Frames(3, 0.1f);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(hero->transform.localPosition.x, x);  // the pose stays where it stopped
}

}  // namespace
