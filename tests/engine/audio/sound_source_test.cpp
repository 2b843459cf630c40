/*
 * Plays eng::SoundSource objects through a null audio backend and takes the backend's list of
 * voices as what would be heard. A test puts a source on an object, runs frames of a chosen
 * length, then compares the source's own state with the number, gain and pan of the voices. Where
 * gain or pan is read, a frame is run first. The backend belongs to eng::Audio; the fixture keeps
 * a raw pointer for looking in, which is good only while that backend stays installed.
 */
#include "engine/audio/sound_source.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assets/templates.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null/null_audio_backend.hpp"
#include "engine/audio/sound_listener.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "tests/support/headless_world.hpp"

namespace {

// Makes 1000 samples for each second, cut to a whole number, so 0.1 s gives 100 samples. The
// constant sample value does not matter here, since the tests look at length and voices.
std::shared_ptr<eng::SoundClip> Clip(float seconds, const std::string& name = "clip") {
  int rate = 1000;
  return std::make_shared<eng::SoundClip>(name, 1, rate,
                                          std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate), 100));
}

class SoundSourceTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    auto b = std::make_unique<eng::NullAudioBackend>();
    // The pointer has to be taken before the move, which leaves b empty.
    backend = b.get();
    eng::Audio::SetBackend(std::move(b));
  }
  void TearDown() override {
    // The base goes first, while the backend is still installed, so whatever it does to the scene
    // finds the backend the test ran with.
    HeadlessWorld::TearDown();
    eng::Audio::SetBackend(nullptr);
  }
  // Hands back a source that is not yet playing. The object it sits on owns it, so the pointer
  // dies with that object.
  eng::SoundSource* Source(std::shared_ptr<eng::SoundClip> clip, eng::Vec3 at = {}) {
    auto* o = eng::SceneObject::Create("Speaker");
    o->transform.SetPosition(at);
    auto* s = o->Add<eng::SoundSource>();
    s->SetClip(std::move(clip));
    return s;
  }
  // Frames of 0.1 s, so clip lengths read easily.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 10)), 0.1f); }

  eng::NullAudioBackend* backend = nullptr;
};

TEST_F(SoundSourceTest, OneShotPlaysForItsLengthInRealTime) {
  auto* s = Source(Clip(1.0f));
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  eng::Clock::timeScale = 0;  // a paused game still hears its sounds end
  Seconds(0.5f);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
  // The total is 1.1 s, a frame past the clip's end, so rounding in the summed steps cannot decide
  // the result.
  Seconds(0.6f);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_TRUE(backend->Voices().empty());
}

TEST_F(SoundSourceTest, LoopTurnedOffLetsTheCurrentPassFinish) {
  auto* s = Source(Clip(1.0f));
  s->SetLoop(true);
  s->Play();
  // In a loop of 1 s, 2.5 s is two full passes and half of the third, so time() reads 0.5.
  Seconds(2.5f);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
  s->SetLoop(false);
  // At 0.9 of the pass the sound goes on; 0.2 s more would be 1.1, and with the loop off it ends
  // there instead of wrapping.
  Seconds(0.4f);
  EXPECT_TRUE(s->IsPlaying());
  Seconds(0.2f);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SoundSourceTest, PauseHoldsThePlaceAndResumeGoesOn) {
  auto* s = Source(Clip(1.0f));
  s->Play();
  Seconds(0.3f);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsPaused());
  // Longer than the whole clip, so a pause that let time run on would show.
  Seconds(5.0f);
  EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
  s->Resume();
  EXPECT_TRUE(s->IsPlaying());
  // From 0.3 this reaches 0.9, still inside the clip; the next 0.2 s passes its end.
  Seconds(0.6f);
  EXPECT_TRUE(s->IsPlaying());
  Seconds(0.2f);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SoundSourceTest, PlayRestartsStopEndsAndANewClipStopsTheOld) {
  auto* s = Source(Clip(1.0f));
  s->Play();
  Seconds(0.5f);
  // Playing again starts the same source over at 0 and leaves one voice, not two on top of each
  // other.
  s->Play();
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_EQ(backend->Voices().size(), 1u);
  // The old voice must be gone as soon as the clip changes, with no frame run in between.
  s->SetClip(Clip(2.0f, "other"));
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(backend->Voices().empty());
  s->Play();
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(backend->Voices().empty());
  s->SetClip(nullptr);
  s->Play();  // nothing to play
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SoundSourceTest, VolumesAreClampedToTheUnitRange) {
  auto* s = Source(Clip(1.0f));
  // Pairs of the volume asked for and the volume kept. NaN has its own row because comparisons
  // with it are false, so a plain minimum and maximum could let it through; it has to come out as
  // 0.
  const std::pair<float, float> cases[] = {
      {-1, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {4, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (auto [asked, heard] : cases) {
    s->SetVolume(asked);
    EXPECT_EQ(s->volume(), heard) << asked;
    // Play restarts the one voice for each row, and a volume of 0 still keeps its voice.
    s->Play();
    Frames(1);
    ASSERT_EQ(backend->Voices().size(), 1u);
    EXPECT_FLOAT_EQ(backend->Voices()[0].gain, heard) << asked;
  }
}

// The expected pan is that of a fully positional source; the test multiplies it by blend.
struct PlaceCase {
  const char* what;
  eng::Vec3 at;
  float blend;
  float gain;
  float pan;
};

TEST_F(SoundSourceTest, PositionalSourcesFadeLinearlyBetweenMinAndMaxDistance) {
  auto* ears = eng::SceneObject::Create("Camera");
  // The listener stands away from the origin, so a distance measured from the origin would give
  // wrong gains.
  ears->transform.SetPosition({100, 0, -10});
  ears->Add<eng::SoundListener>();
  // Between 5 and 30 the gain is (30 - distance) / 25, so 17.5 away gives 0.5. The half positional
  // row is 30 away, where the positional part is 0, and mixing that evenly with the flat 1 gives
  // 0.5. Pan follows the sideways direction, 1 for right and -1 for left, and stays 0 when the
  // source is straight ahead or below.
  const PlaceCase cases[] = {
      {"inside the minimum", {100, 0, -6}, 1, 1, 0},    {"at the minimum", {105, 0, -10}, 1, 1, 1},
      {"half way", {100, -17.5f, -10}, 1, 0.5f, 0},     {"to the left", {82.5f, 0, -10}, 1, 0.5f, -1},
      {"at the maximum", {130, 0, -10}, 1, 0, 1},       {"beyond", {100, 0, 90}, 1, 0, 0},
      {"half positional", {100, 0, 20}, 0.5f, 0.5f, 0}, {"flat", {500, 0, 0}, 0, 1, 0},
  };
  for (const auto& c : cases) {
    auto* s = Source(Clip(5.0f), c.at);
    s->spatialBlend = c.blend;
    s->minDistance = 5;
    s->maxDistance = 30;
    s->Play();
    Frames(1);
    ASSERT_EQ(backend->Voices().size(), 1u) << c.what;
    EXPECT_NEAR(backend->Voices()[0].gain, c.gain, 1e-4f) << c.what;
    EXPECT_NEAR(backend->Voices()[0].pan, c.pan * c.blend, 1e-4f) << c.what;
    // Destroyed at once, so the next row again finds exactly one voice.
    eng::DestroyNow(s->sceneObject());
  }
}

TEST_F(SoundSourceTest, PositionalSourcesFollowTheirObjectAndPlayFullWithoutAListener) {
  auto* s = Source(Clip(5.0f), {40, 0, 0});
  s->spatialBlend = 1;
  s->minDistance = 5;
  s->maxDistance = 30;
  s->Play();
  Frames(1);
  EXPECT_FLOAT_EQ(backend->Voices()[0].gain, 1);  // nobody listening: heard as if close by
  auto* ears = eng::SceneObject::Create("Camera");
  ears->Add<eng::SoundListener>();
  Frames(1);
  // The source is 40 away from the new listener, past the maximum of 30; moved to 17.5 it is half
  // way and gives 0.5.
  EXPECT_FLOAT_EQ(backend->Voices()[0].gain, 0);
  s->sceneObject()->transform.SetPosition({17.5f, 0, 0});
  Frames(1);
  EXPECT_NEAR(backend->Voices()[0].gain, 0.5f, 1e-4f);
}

TEST_F(SoundSourceTest, ManySourcesMixAtOnce) {
  std::vector<eng::SoundSource*> sources;
  for (int i = 0; i < 40; ++i) {
    sources.push_back(Source(Clip(0.1f * static_cast<float>(i + 1))));
    sources.back()->Play();
  }
  // Half the length of the shortest clip, so all forty are still sounding.
  Frames(1, 0.05f);
  EXPECT_EQ(backend->Voices().size(), 40u);
  Seconds(2.0f);
  // After 2.05 s in all, the clip for i = 19 (2.0 s) has ended and the one for i = 20 (2.1 s) has
  // not. The odd 0.05 s keeps the clip ends away from the frame edges.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(sources[static_cast<std::size_t>(i)]->IsPlaying(), i >= 20) << i;
}

TEST_F(SoundSourceTest, ActivationDrivesPlayOnEnableAndDestroyStops) {
  auto* s = Source(Clip(3.0f));
  s->playOnEnable = true;
  eng::SceneObject* o = s->sceneObject();
  // The source was already enabled when playOnEnable was set, so it takes a switch off and on to
  // start it.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  o->SetActive(false);
  EXPECT_TRUE(backend->Voices().empty());
  s->Play();  // a switched-off source cannot play
  EXPECT_FALSE(s->IsPlaying());
  o->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  eng::DestroyNow(o);
  EXPECT_TRUE(backend->Voices().empty());
}

TEST_F(SoundSourceTest, TemplatesSetTheFieldsAndAVolumeAboveOneIsClamped) {
  auto t = eng::Templates::Parse(R"({"name": "Boss", "components": [{"type": "SoundSource", "fields": {
      "volume": 4, "loop": true, "spatialBlend": 1, "minDistance": 10, "maxDistance": 60}}]})",
                                 "inline");
  ASSERT_TRUE(t);
  auto* o = eng::Templates::Clone(*t->root);
  auto* s = o->Get<eng::SoundSource>();
  ASSERT_TRUE(s);
  // The 4 from the template ends up as 1, the same limit SetVolume keeps.
  EXPECT_EQ(s->volume(), 1.0f);
  EXPECT_TRUE(s->loop());
  EXPECT_EQ(s->spatialBlend, 1.0f);
  EXPECT_EQ(s->minDistance, 10.0f);
  EXPECT_EQ(s->maxDistance, 60.0f);
}

TEST_F(SoundSourceTest, ANewBackendEndsTheVoicesOfTheOld) {
  auto* s = Source(Clip(3.0f));
  s->Play();
  eng::Audio::SetBackend(std::make_unique<eng::NullAudioBackend>());
  // Audio has let go of the old backend, so the fixture's pointer is cleared before anything can
  // look through it.
  backend = nullptr;
  EXPECT_FALSE(s->IsPlaying());
  Frames(1);
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
}

}  // namespace
