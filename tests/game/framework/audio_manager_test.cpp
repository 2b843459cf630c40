/*
 * Checks music, sound effects and volume settings against a null audio backend, so what was
 * started can be counted without a sound device. The fixture writes short clips and a music table,
 * then each test makes the manager through `instance()`, asks for sounds through static calls and
 * steps frames to follow the fades. Volumes are compared with the saved settings, 0.8 for music
 * and 0.6 for effects unless a test changes them. The manager reads its table when made, so a test
 * that changes the table or the settings does so before that call.
 */
#include "game/framework/audio_manager.hpp"

#include <fstream>

#include "engine/assets/assets.hpp"
#include "engine/assets/templates.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null/null_audio_backend.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/paths.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/system_save.hpp"
#include "game/levels/level_save_data.hpp"
#include "tests/engine/audio/wav_bytes.hpp"
#include "tests/support/game_world.hpp"

namespace {

constexpr float kStep = 2.0f / 60.0f;  // speed 2 over one 1/60 s frame

// The real "AudioManager" template over a small content folder of known clips and music table.
class AudioManagerTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    auto b = std::make_unique<eng::NullAudioBackend>();
    // The raw pointer is taken before the move hands ownership to the audio system; it lets tests
    // read the backend's counters.
    backend = b.get();
    eng::Audio::SetBackend(std::move(b));
    root = tempDir / "content";
    Clip("Audio/BGM/TestA", 3.0f);
    Clip("Audio/BGM/TestB", 4.0f);
    Clip("Audio/Effects/Root", 0.5f);
    Clip("Audio/Effects/Loop", 1.0f);
    // A non-ASCII name on purpose: the coin sound is asked for by exactly this name.
    Clip("Audio/Effects/金币掉落", 0.5f);
    Clip("Audio/Effects/Story/StoryOnly", 0.5f);
    // Two clips share the name Dup in different folders, with different lengths, so the search
    // order decides which one is heard.
    Clip("Audio/Effects/Battle/Dup", 0.3f);
    Clip("Audio/Effects/Player/Dup", 0.7f);
    Clip("Audio/Effects/New/NewOnly", 0.5f);
    // Maps music names to clip file names. Two names lead to TestA, and Gone leads to a clip that
    // is not written.
    Text("Config/MusicConfig.json", R"({"Title": "TestA", "Fight": "TestB", "大地图": "TestA", "Gone": "NoFile"})");
    // Both roots are needed: the clips and music table come from the test folder, the manager's
    // template from the real assets.
    eng::Assets::SetRoots({root, ASHBLADE_ASSETS_DIR});
    // `instance()` needs this entry to find the template; the key is in lower case, as for the
    // other pooled names.
    ObjectPool::nameDic.Add("audiomanager", "Prefabs/AudioManager");
    Volumes(0.8f, 0.6f);
  }

  void Write(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
    // The conversion keeps the Chinese clip name intact where narrow paths are not UTF-8, as on
    // Windows.
    auto file = root / eng::Paths::FromUtf8(rel);
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be loaded at once.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Clip(const std::string& path, float seconds) {
    // At 1000 samples a second the count is the length in milliseconds: 0.5 s gives 500 samples.
    Write(path + ".wav", wav_bytes::Mono16(1000, static_cast<int>(seconds * 1000)));
  }
  void Text(const std::string& rel, const std::string& text) {
    Write(rel, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // Changes the saved settings, not sources that already exist. A test that wants other starting
  // volumes calls this before `instance()`.
  void Volumes(float music, float effects) {
    SystemSetingSaveData::body().gameSeting.bgmVoice = music;
    SystemSetingSaveData::body().gameSeting.eftVoice = effects;
  }
  // A game manager whose start-up never completes (no template-name map), so only it is there.
  GameManager* MakeGameManager(GameManager::ManagerType type) {
    // The name map is copied, emptied while the manager is built, and put back afterwards; without
    // the restore, `AudioManager::instance()` could no longer find its template.
    auto names = ObjectPool::nameDic;
    ObjectPool::nameDic.Clear();
    eng::FieldLoadContext ctx;
    eng::Json node = {
        {"name", "GameManager"},
        {"components", {{{"type", "GameManager"}, {"fields", {{"managerType", static_cast<int>(type)}}}}}}};
    auto* o = eng::Templates::Attach(eng::Templates::BuildTree(node, ctx), nullptr);
    ObjectPool::nameDic = names;
    return o->Get<GameManager>();
  }

  static eng::SoundSource* Music() { return AudioManager::bgmSource.Get(); }
  // An empty string stands for both no source and no clip, so callers can compare names without
  // null checks.
  static std::string MusicClip() { return Music() && Music()->clip() ? Music()->clip()->name : ""; }
  // The effect sources playing a clip, by clip name.
  static std::vector<eng::SoundSource*> Playing(const std::string& name) {
    std::vector<eng::SoundSource*> out;
    // Needs the manager to have been made, since the list is dereferenced unchecked. Dead
    // references and silent sources are skipped before the clip name is read.
    for (auto& r : *AudioManager::efSource)
      if (auto* s = r.Get(); s && s->IsPlaying() && s->clip()->name == name) out.push_back(s);
    return out;
  }

  eng::NullAudioBackend* backend = nullptr;
  std::filesystem::path root;
};

TEST_F(AudioManagerTest, MadeOnceFromItsTemplateAndKeptAcrossScenes) {
  AudioManager* manager = AudioManager::instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->sceneObject()->name, "AudioManager(Clone)");
  EXPECT_EQ(manager->sceneObject()->scene(), &eng::Scene::Persistent());
  ASSERT_NE(Music(), nullptr);
  EXPECT_FLOAT_EQ(Music()->volume(), 0.8f);
  ASSERT_TRUE(AudioManager::efSource);
  ASSERT_EQ(AudioManager::efSource->size(), 4u);
  for (auto& r : *AudioManager::efSource) EXPECT_FLOAT_EQ(r->volume(), 0.6f);

  // Replacing the active scene would destroy a manager living in it; this one sits in the
  // persistent scene.
  eng::Scene::Activate(std::make_unique<eng::Scene>("Next"));
  Frames(1);
  EXPECT_EQ(AudioManager::instance(), manager);

  // A second one placed in a scene removes itself at once and changes nothing.
  eng::SceneObject* second = eng::Templates::Spawn("Prefabs/AudioManager");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_EQ(AudioManager::instance(), manager);
  EXPECT_EQ(AudioManager::efSource->size(), 4u);
  // The duplicate's removal must not take the shared music source with it.
  EXPECT_TRUE(AudioManager::bgmSource.IsAlive());
}

// Volumes of the music source frame by frame until `done` or `frames` frames.
struct Track {
  std::string clip;
  float volume;
  bool playing;
};

TEST_F(AudioManagerTest, MusicSwitchFadesOutThenIn) {
  ASSERT_NE(AudioManager::instance(), nullptr);  // the music table is read when it is made
  AudioManager::PlayBGM("Title", true, 2);
  EXPECT_EQ(MusicClip(), "TestA");
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_FLOAT_EQ(Music()->volume(), 0.8f);
  EXPECT_TRUE(log->HasOrdinary("切换背景音乐：TestA"));
  Frames(1);

  // Asked for during play, the first step of the fade comes at once.
  AudioManager::PlayBGM("Fight", false, 2);
  EXPECT_EQ(AudioManager::lastBGM, "TestB");  // follows the request, not what is heard
  EXPECT_NEAR(Music()->volume(), 0.8f - kStep, 1e-5f);
  std::vector<Track> track;
  // Enough frames for the whole switch: about 24 down, then 18 up from 0.2 to 0.8, with the rest
  // at a steady volume.
  for (int i = 0; i < 80; ++i) {
    Frames(1);
    track.push_back({MusicClip(), Music()->volume(), Music()->IsPlaying()});
  }
  // Becomes the index of the first frame on which TestB is the clip; the two asserts make sure the
  // switch happened and that some fade-out frames came before it.
  std::size_t first = 0;
  while (first < track.size() && track[first].clip == "TestA") ++first;
  ASSERT_LT(first, track.size());
  ASSERT_GT(first, 0u);
  for (std::size_t i = 1; i < first; ++i) {
    // Once the volume has reached 0 it may stay there for a frame before the clip changes, so the
    // strict fall is required only from a volume above 0.
    if (track[i - 1].volume > 0) {
      EXPECT_LT(track[i].volume, track[i - 1].volume) << i;
    }
  }
  // An exact comparison: the last step has to be clamped to 0, not left slightly above or below
  // it.
  EXPECT_EQ(track[first - 1].volume, 0.0f);
  // The tolerance of one frame covers rounding in the repeated subtraction and the frame on which
  // the clip changes.
  EXPECT_NEAR(first, 24, 1);  // 0.8 at speed 2 takes 0.4 s
  EXPECT_TRUE(track[first].playing);
  EXPECT_NEAR(track[first].volume, 0.2f + 2 * kStep, 1e-4f);  // from 0.2, one step in and one at the frame's end
  for (std::size_t i = first + 1; i < track.size(); ++i) {
    EXPECT_EQ(track[i].clip, "TestB");
    EXPECT_GE(track[i].volume + 1e-5f, track[i - 1].volume);
  }
  EXPECT_FLOAT_EQ(track.back().volume, 0.8f);

  // The music already asked for is left alone, fast or not, by music name or file name.
  log->Clear();
  // Both names resolve to the file name TestB, which `lastBGM` already holds, so neither request
  // starts a switch.
  AudioManager::PlayBGM("Fight", true, 2);
  AudioManager::PlayBGM("TestB", false, 5);
  EXPECT_FALSE(log->HasOrdinary("切换背景音乐"));
  EXPECT_EQ(MusicClip(), "TestB");
  EXPECT_FLOAT_EQ(Music()->volume(), 0.8f);
}

TEST_F(AudioManagerTest, AnInterruptedFadeGoesOnFromWhereItStopped) {
  ASSERT_NE(AudioManager::instance(), nullptr);  // the music table is read when it is made
  AudioManager::PlayBGM("Title", true, 2);
  Frames(1);
  AudioManager::PlayBGM("Fight", false, 2);
  Frames(5);
  float reached = Music()->volume();
  // One step came with the request and five with the frames: 0.8 - 6 / 30 = 0.6.
  EXPECT_NEAR(reached, 0.8f - 6 * kStep, 1e-4f);
  AudioManager::PlayBGM("Title", false, 2);
  // The new request takes its own first step at once, from 0.6 to about 0.567.
  EXPECT_NEAR(Music()->volume(), reached - kStep, 1e-4f);  // no jump back up
  EXPECT_EQ(AudioManager::lastBGM, "TestA");
  bool heardB = false;
  for (int i = 0; i < 80; ++i) {
    Frames(1);
    heardB |= MusicClip() == "TestB";
  }
  EXPECT_FALSE(heardB);
  EXPECT_EQ(MusicClip(), "TestA");
  EXPECT_FLOAT_EQ(Music()->volume(), 0.8f);
  // TestA was started twice and TestB not at all, because its fade-out was replaced before the
  // clip changed.
  EXPECT_EQ(backend->startedCount(), 2);  // the first music started over once faded out
}

TEST_F(AudioManagerTest, StopForgetsTheMusicSoTheSameMusicPlaysAgain) {
  ASSERT_NE(AudioManager::instance(), nullptr);  // the music table is read when it is made
  AudioManager::PlayBGM("Title", true, 2);
  AudioManager::StopBGM(2);
  // The name is cleared at the call, while the fade-out is still to run; otherwise the next
  // request for Title would be taken as already met.
  EXPECT_EQ(AudioManager::lastBGM, "");
  Frames(30);
  EXPECT_EQ(Music()->clip(), nullptr);
  EXPECT_FALSE(Music()->IsPlaying());
  // After the source has stopped, its volume is back at the setting, not left at the 0 the fade
  // ended on.
  EXPECT_FLOAT_EQ(Music()->volume(), 0.8f);
  AudioManager::PlayBGM("Title", false, 2);
  Frames(30);
  EXPECT_EQ(MusicClip(), "TestA");
  EXPECT_TRUE(Music()->IsPlaying());
  // Two log lines show that the second request counted as a real switch.
  EXPECT_EQ(log->Count("切换背景音乐：TestA"), 2);
}

TEST_F(AudioManagerTest, LowMusicSettingIsSetAtOnceAfterTheStart) {
  // A setting of 0.1 lies below the 0.2 a fade-in starts from, so there is nothing to climb and
  // the volume must be right after one frame.
  Volumes(0.1f, 0.6f);
  AudioManager::instance();
  AudioManager::PlayBGM("Title", false, 2);
  Frames(1);
  EXPECT_EQ(MusicClip(), "TestA");
  EXPECT_FLOAT_EQ(Music()->volume(), 0.1f);
}

TEST_F(AudioManagerTest, MissingMusicIsLoggedAndTheCurrentMusicGoesOn) {
  ASSERT_NE(AudioManager::instance(), nullptr);  // the music table is read when it is made
  AudioManager::PlayBGM("Title", true, 2);
  // Two ways to fail: Nope is neither in the table nor a clip, while Gone is in the table but its
  // clip does not exist. The log gives the requested name in both cases.
  for (const char* name : {"Nope", "Gone"}) {
    AudioManager::PlayBGM(name, false, 2);
    EXPECT_TRUE(log->HasError(std::string("找不到对应的BGM：") + name)) << name;
  }
  AudioManager::PlayBGM("", false, 2);  // nothing asked, nothing logged
  Frames(10);
  EXPECT_EQ(MusicClip(), "TestA");
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_FLOAT_EQ(Music()->volume(), 0.8f);
  // A failed request must not replace the remembered name, or asking for TestA again would restart
  // music that is still playing.
  EXPECT_EQ(AudioManager::lastBGM, "TestA");
}

TEST_F(AudioManagerTest, BrokenMusicTableIsLoggedAndNamesActAsFileNames) {
  // The first text is not valid JSON; the second parses but is an array instead of an object.
  for (const char* text : {"{broken", "[\"TestA\"]"}) {
    // The old manager, its scene objects and the cached table all have to go, or the next
    // `instance()` would work with the earlier table.
    AudioManager::ResetForTests();
    eng::Scene::ResetAll();
    Text("Config/MusicConfig.json", text);
    eng::Assets::ClearCache();
    log->Clear();
    ASSERT_NE(AudioManager::instance(), nullptr) << text;
    EXPECT_TRUE(log->HasError("AudioManager: the music table Config/MusicConfig cannot be read")) << text;
    // Without a table, Title is tried as a file name and fails, while TestB succeeds because a
    // clip has that name.
    AudioManager::PlayBGM("Title", true, 2);
    EXPECT_TRUE(log->HasError("找不到对应的BGM：Title")) << text;
    AudioManager::PlayBGM("TestB", true, 2);
    EXPECT_EQ(MusicClip(), "TestB") << text;
  }
}

TEST_F(AudioManagerTest, DefaultMusicByTheSceneKind) {
  auto row = std::make_shared<CFGName::Scenes>();
  row->bgm = "Fight";
  using Kind = GameManager::ManagerType;
  struct Case {
    Kind type = Kind::Battle;
    bool hasRow = true;  // the level save has a scene row
    // The expected `lastBGM`: a clip file name, or empty when no music is asked for.
    const char* last = "";
  };
  const Case cases[] = {
      {.type = Kind::Battle, .last = "TestB"},
      {.type = Kind::Map, .last = "TestA"},
      {.type = Kind::Story, .last = ""},
      {.type = Kind::login, .last = ""},
      {.type = Kind::Battle, .hasRow = false, .last = ""},
  };
  AudioManager::instance();
  for (const auto& c : cases) {
    // Clears `lastBGM`, so an empty result comes from this case and not from the one before.
    AudioManager::StopBGM(2);
    // The row names Fight, so a battle gives TestB; the map case gives TestA with the same row,
    // which shows that its music does not come from the row.
    LevelSaveData::body->sceneData = c.hasRow ? row : nullptr;
    GameManager* gm = MakeGameManager(c.type);
    // Drops whatever making the game manager logged, so the error check below sees just the
    // messages of `DefaultBGM`.
    log->Clear();
    AudioManager::DefaultBGM();
    EXPECT_EQ(AudioManager::lastBGM, c.last) << static_cast<int>(c.type);
    EXPECT_EQ(log->HasError("no scene row"), !c.hasRow) << static_cast<int>(c.type);
    // Removed before the next case, so that two game managers of different kinds do not exist
    // together.
    eng::DestroyNow(gm->sceneObject());
  }
}

TEST_F(AudioManagerTest, EffectsAreSearchedInTheFallBackFoldersInOrder) {
  AudioManager::instance();
  const std::pair<const char*, const char*> cases[] = {
      {"Root", "Audio/Effects/Root"},
      {"StoryOnly", "Audio/Effects/Story/StoryOnly"},
      {"NewOnly", "Audio/Effects/New/NewOnly"},
      {"Dup", "Audio/Effects/Battle/Dup"},  // Battle comes before Player
  };
  for (auto [name, path] : cases) {
    AudioManager::PlayEffect(name, false, 0.5f);
    auto playing = Playing(name);
    ASSERT_EQ(playing.size(), 1u) << name;
    // Compares the clip itself with the one loaded by full path; the name alone could not tell the
    // two Dup clips apart.
    EXPECT_EQ(playing[0]->clip(), eng::Assets::Load<eng::SoundClip>(path)) << name;
    // The requested volume is scaled by the effects setting: 0.5 × 0.6 = 0.3.
    EXPECT_FLOAT_EQ(playing[0]->volume(), 0.3f) << name;
    EXPECT_FALSE(playing[0]->loop()) << name;
  }
  EXPECT_FALSE(log->HasError("找不到音效"));
}

TEST_F(AudioManagerTest, AMissingClipIsLoggedAndNothingPlays) {
  AudioManager::PlayEffect("Root", false, 1);  // before set-up: dropped silently
  EXPECT_EQ(backend->startedCount(), 0);
  EXPECT_TRUE(log->Lines().empty());
  AudioManager::instance();
  AudioManager::PlayEffect("Nope", false, 1);
  EXPECT_TRUE(log->HasError("找不到音效:Nope"));
  // A null clip is accepted and starts nothing.
  AudioManager::PlayEffect(std::shared_ptr<eng::SoundClip>(), true, 1);
  EXPECT_EQ(backend->startedCount(), 0);
}

TEST_F(AudioManagerTest, BusySourcesGrowTheListWithSEVSourcesThatStay) {
  AudioManager* manager = AudioManager::instance();
  // Loops do not end by themselves, so the four sources of the template stay busy and the last two
  // calls each have to add one.
  for (int i = 0; i < 6; ++i) AudioManager::PlayEffect("Loop", true, 1);
  EXPECT_EQ(Playing("Loop").size(), 6u);
  ASSERT_EQ(AudioManager::efSource->size(), 6u);
  eng::Transform* ef = manager->transform().Find("EF");
  int sev = 0;
  for (int i = 0; i < ef->childCount(); ++i) sev += ef->GetChild(i)->sceneObject()->name == "SEV";
  EXPECT_EQ(sev, 2);
  auto* added = (*AudioManager::efSource)[5].Get();
  EXPECT_EQ(added->sceneObject()->transform.parent(), ef);
  EXPECT_FALSE(added->playOnEnable);
  // An added source takes the effects setting, as the template's own sources do.
  EXPECT_FLOAT_EQ(added->volume(), 0.6f);

  // Stopping frees all six sources, so the next six sounds fit without the list growing.
  for (auto& r : *AudioManager::efSource) r->Stop();
  for (int i = 0; i < 6; ++i) AudioManager::PlayEffect("Root", false, 1);  // idle sources are reused
  EXPECT_EQ(AudioManager::efSource->size(), 6u);
  eng::Scene::Activate(std::make_unique<eng::Scene>("Next"));
  // At 60 frames a second, 40 frames outlast the 30 that a half-second clip needs.
  Frames(40);  // the half-second clips end; the sources stay
  EXPECT_TRUE(Playing("Root").empty());
  for (auto& r : *AudioManager::efSource) EXPECT_TRUE(r.IsAlive());
}

TEST_F(AudioManagerTest, CoinSoundsJoinInSixtyOneTimesInAHundred) {
  AudioManager::instance();
  eng::Random::Seed(1234);
  // Replays the expected draws: the first coin sound plays without one, and each of the nine later
  // calls draws once. Values 0 to 60 let the sound join, 61 of the 100 possible.
  int expected = 1;
  for (int i = 0; i < 9; ++i) expected += eng::Random::Range(0, 100) <= 60;
  // The same seed again, so the calls meet the same numbers. No frame passes between them, so the
  // first sound is still playing at each draw.
  eng::Random::Seed(1234);
  for (int i = 0; i < 10; ++i) AudioManager::PlayEffect("金币掉落", false, 1);
  EXPECT_EQ(static_cast<int>(Playing("金币掉落").size()), expected);
  // The two bounds make sure this seed gives both outcomes, at least one sound joining and at
  // least one dropped.
  EXPECT_GT(expected, 1);
  EXPECT_LT(expected, 10);
}

TEST_F(AudioManagerTest, ApplyVoiceSetingTakesLeavesOrSetsEachVolume) {
  struct Case {
    float bgmV, eftV, music, effects;
  };
  // -2 leaves a volume as it is, -1 takes the saved setting, and 0 or more is used directly, so 0
  // means silence and not a missing value.
  const Case cases[] = {
      {-2, 0.5f, 0.3f, 0.5f},
      {0.7f, -2, 0.7f, 0.4f},
      {-1, -1, 0.8f, 0.6f},
      {0, 1, 0, 1},
  };
  AudioManager::instance();
  for (const auto& c : cases) {
    // A known start for each case that differs from the saved settings, so leaving a volume and
    // taking the setting give different results.
    AudioManager::ApplyVoiceSeting(0.3f, 0.4f);
    AudioManager::ApplyVoiceSeting(c.bgmV, c.eftV);
    EXPECT_FLOAT_EQ(Music()->volume(), c.music) << c.bgmV << " " << c.eftV;
    for (auto& r : *AudioManager::efSource) EXPECT_FLOAT_EQ(r->volume(), c.effects) << c.bgmV << " " << c.eftV;
  }
}

TEST_F(AudioManagerTest, StopEffectFadesALoopOutAndFreesItsSource) {
  // The fade needs a game manager; without one the effect stops at once, as the last test shows.
  MakeGameManager(GameManager::ManagerType::loading);
  ASSERT_NE(AudioManager::instance(), nullptr);
  AudioManager::PlayBGM("Title", true, 2);
  AudioManager::PlayEffect("Loop", true, 1);
  AudioManager::PlayEffect("Root", false, 1);
  eng::SoundSource* loop = Playing("Loop").at(0);
  Frames(3);
  AudioManager::StopEffect("Loop");
  EXPECT_TRUE(log->HasOrdinary("停止音效：Loop"));
  EXPECT_FALSE(loop->loop());
  float before = loop->volume();
  // The first step comes with the call, as for music: 0.6 - 1 / 30 is about 0.567.
  EXPECT_NEAR(before, 0.6f - kStep, 1e-5f);
  Frames(1);
  EXPECT_NEAR(loop->volume(), before - kStep, 1e-5f);
  // Two of the 18 steps are done, so 16 frames would do; 20 leave room for rounding and the final
  // stop.
  Frames(20);
  EXPECT_EQ(loop->clip(), nullptr);
  EXPECT_FALSE(loop->IsPlaying());
  // The music goes on at its own volume: the fade touches the source of the named effect, not the
  // rest.
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_FLOAT_EQ(Music()->volume(), 0.8f);
  AudioManager::PlayEffect("NewOnly", false, 1);
  // Loop was the first effect played and took the first source, so its clearing makes that source
  // the first choice again.
  EXPECT_EQ(Playing("NewOnly").at(0), loop);  // the first idle source again
}

TEST_F(AudioManagerTest, StopEffectWithoutAGameManagerStopsAtOnce) {
  AudioManager::instance();
  AudioManager::PlayEffect("Loop", true, 1);
  eng::SoundSource* loop = Playing("Loop").at(0);
  AudioManager::StopEffect("Loop");
  // Checked without stepping a frame: both the sound and the clip are gone when the call returns.
  EXPECT_FALSE(loop->IsPlaying());
  EXPECT_EQ(loop->clip(), nullptr);
}

}  // namespace
