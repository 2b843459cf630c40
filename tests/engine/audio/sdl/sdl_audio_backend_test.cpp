// Sound really goes through SDL2_mixer: with SDL's dummy audio driver (no device needed, as on
// CI) the mixer runs its thread, and a post-mix hook sees what our voices put into the output.
#include "engine/audio/sdl/sdl_audio_backend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/core/scene_object.hpp"
#include "tests/support/headless_world.hpp"

namespace {

// Loudest left and right sample of the mixed output since the last reset.
std::atomic<int> peakLeft{0}, peakRight{0};
// Atomic, like the peaks, because the mixer's thread writes these while the test thread reads and
// resets them.
std::atomic<int> mixCalls{0};

// Reads the block as interleaved 16-bit stereo: `len` is in bytes, so len / 2 samples, left at
// even indexes and right at odd ones. Widening to int before abs matters for -32768, whose
// magnitude does not fit in 16 bits.
void MeasureOutput(void*, Uint8* stream, int len) {
  const auto* s = reinterpret_cast<const std::int16_t*>(stream);
  int l = 0, r = 0;
  for (int i = 0; i + 1 < len / 2; i += 2) {
    l = std::max(l, std::abs(static_cast<int>(s[i])));
    r = std::max(r, std::abs(static_cast<int>(s[i + 1])));
  }
  if (l > peakLeft) peakLeft = l;
  if (r > peakRight) peakRight = r;
  ++mixCalls;
}

// A 440 Hz mono sine with a peak of 12000, well above the 4000 that the tests take as audible. The
// length follows from the rate: 0.25 s at 44100 is 11025 samples.
std::shared_ptr<eng::SoundClip> Tone(float seconds, int rate = 22050) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(12000 * std::sin(6.2831853 * 440.0 * static_cast<double>(i) / rate));
  return std::make_shared<eng::SoundClip>("tone", 1, rate, std::move(s));
}

// Clearing mixCalls along with the peaks lets a test wait for new blocks, so a peak of 0 then
// means measured silence and not that nothing was mixed.
void ResetMeter() {
  peakLeft = 0;
  peakRight = 0;
  mixCalls = 0;
}

// Waits up to `seconds` of real time for `done`, updating the backend as frames would.
template <class F>
bool WaitFor(eng::AudioBackend& b, float seconds, F done) {
  // The steady clock is used because a change to the system time must not stretch or cut the wait.
  // `done` is asked only after a sleep and an update, so it sees the backend's latest state.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    b.Update(0.01f);
    if (done()) return true;
  }
  return false;
}

// Opens a real backend for each test and hooks the meter into its output; the tests call the
// backend directly, without a world.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument, 0, keeps a driver already chosen in the environment. It has to be set
    // before the backend is built, as SDL reads it when audio is opened.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    backend = std::make_unique<eng::SdlAudioBackend>();
    ASSERT_TRUE(backend->ok()) << backend->error();
    Mix_SetPostMix(MeasureOutput, nullptr);
    ResetMeter();
  }
  void TearDown() override {
    // The hook comes off while the mixer still exists, before the backend goes away.
    Mix_SetPostMix(nullptr, nullptr);
    backend.reset();
  }
  std::unique_ptr<eng::SdlAudioBackend> backend;
};

TEST_F(SdlAudioTest, AClipIsMixedIntoTheOutputAndEnds) {
  auto id = backend->Start(Tone(0.3f), false, 1.0f, 0.0f);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(backend->IsAlive(id));
  EXPECT_TRUE(WaitFor(*backend, 2.0f, [] { return peakLeft > 4000 && peakRight > 4000; }))
      << "peaks " << peakLeft << " " << peakRight << " after " << mixCalls << " mixes";
  EXPECT_TRUE(WaitFor(*backend, 3.0f, [&] { return !backend->IsAlive(id); }));
  ResetMeter();
  EXPECT_TRUE(WaitFor(*backend, 0.5f, [] { return mixCalls > 3; }));
  EXPECT_EQ(peakLeft, 0);  // silence once the clip has ended
}

TEST_F(SdlAudioTest, PanAndGainShapeTheMix) {
  auto id = backend->Start(Tone(2.0f), false, 1.0f, -1.0f);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(WaitFor(*backend, 2.0f, [] { return peakLeft > 4000; }));
  // The pause and the reset discard what was measured at the start, so the peaks below describe
  // the settled mix.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ResetMeter();
  ASSERT_TRUE(WaitFor(*backend, 1.0f, [] { return mixCalls > 3; }));
  EXPECT_GT(peakLeft, 4000);
  EXPECT_LT(peakRight, 200);  // fully left
  backend->SetMix(id, 0.0f, 0.0f);
  // Blocks mixed before the new gain arrived still carry the tone; the pause lets them pass before
  // the meter is reset.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ResetMeter();
  ASSERT_TRUE(WaitFor(*backend, 1.0f, [] { return mixCalls > 3; }));
  EXPECT_EQ(peakLeft, 0);  // gain 0 is silent
  backend->Stop(id);
  EXPECT_FALSE(backend->IsAlive(id));
}

TEST_F(SdlAudioTest, LoopingEndsAfterThePassWhenTurnedOff) {
  auto id = backend->Start(Tone(0.2f), true, 1.0f, 0.0f);
  ASSERT_NE(id, 0u);
  // 0.6 s is three times the clip's length, so a voice that did not repeat would have ended by
  // now.
  EXPECT_FALSE(WaitFor(*backend, 0.6f, [&] { return !backend->IsAlive(id); }));  // still looping
  backend->SetLoop(id, false);
  EXPECT_TRUE(WaitFor(*backend, 1.0f, [&] { return !backend->IsAlive(id); }));
}

TEST_F(SdlAudioTest, VoicesBeyondTheFirstChannelsGetMoreChannels) {
  auto clip = Tone(1.0f);
  std::vector<eng::AudioBackend::VoiceId> ids;
  ids.reserve(40);
  // SDL_mixer starts with 8 channels, so 40 voices need more. Each lasts a second and is still
  // playing when checked below, and at a gain of 0.02 their peaks add up to at most 40 * 240 =
  // 9600, within 16 bits.
  for (int i = 0; i < 40; ++i) ids.push_back(backend->Start(clip, false, 0.02f, 0.0f));
  for (auto id : ids) {
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(backend->IsAlive(id));
  }
}

// A source in a running world, with the mixer as the app's backend.
class SdlSourceTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto sdl = std::make_unique<eng::SdlAudioBackend>();
    ASSERT_TRUE(sdl->ok()) << sdl->error();
    eng::Audio::SetBackend(std::move(sdl));
    Mix_SetPostMix(MeasureOutput, nullptr);
    ResetMeter();
  }
  void TearDown() override {
    // The world goes down first, while its sources still have the backend they play through; only
    // then are the hook and the backend removed.
    HeadlessWorld::TearDown();
    Mix_SetPostMix(nullptr, nullptr);
    eng::Audio::SetBackend(nullptr);
  }
  // Runs frames in real time until `done` or `seconds` pass.
  template <class F>
  bool RunUntil(float seconds, F done) {
    // One pass is 10 ms of sleep and a frame of 0.01 s, so game time keeps roughly in step with
    // the mixer's thread; 2 seconds make 200 passes.
    for (int i = 0; i < static_cast<int>(seconds * 100); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Frames(1, 0.01f);
      if (done()) return true;
    }
    return false;
  }
};

TEST_F(SdlSourceTest, ASourcePlaysThroughTheMixer) {
  auto* s = eng::SceneObject::Create("Speaker")->Add<eng::SoundSource>();
  s->SetClip(Tone(0.25f, 44100));
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_TRUE(RunUntil(2.0f, [] { return peakLeft > 4000; }));
  EXPECT_TRUE(RunUntil(3.0f, [&] { return !s->IsPlaying(); }));
}

}  // namespace
