/*
 * Plays one music track and overlapping sound effects through sources that the set-up finds under
 * the manager object. A music request is resolved to a file, remembered as the last one asked for,
 * and either swapped in directly or handed to a fade routine on the manager. An effect request
 * looks up its clip, then takes the first idle source or adds a new one. The sources are static,
 * so set-up has to come first: until it has made the effect list, effects are dropped.
 */
#include "game/framework/audio_manager.hpp"

#include <unordered_map>

#include "engine/assets/assets.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/config/data_base.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/system_seting_save_data.hpp"

namespace {

// Tried in this order, so a name found in two folders plays from the earlier one. The clip name is
// appended directly, hence the closing slashes.
constexpr const char* kEffectFolders[] = {"Audio/Effects/", "Audio/Effects/Story/", "Audio/Effects/Battle/",
                                          "Audio/Effects/Player/", "Audio/Effects/New/"};

// Clips found by name, so a clip in a late fall-back folder is searched for once per run.
std::unordered_map<std::string, std::shared_ptr<eng::SoundClip>>& FoundEffects() {
  static std::unordered_map<std::string, std::shared_ptr<eng::SoundClip>> found;
  return found;
}

// NaN fails the first comparison and becomes 0; 1.7 becomes 1.
float Clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

float MusicSetting() { return Clamp01(SystemSetingSaveData::body().gameSeting.bgmVoice); }
float EffectSetting() { return Clamp01(SystemSetingSaveData::body().gameSeting.eftVoice); }

bool IsPlayingClip(const eng::SoundSource& s, const std::string& name) {
  return s.IsPlaying() && s.clip() && s.clip()->name == name;
}

// The manager if there is one; never creates it.
AudioManager* Existing() { return eng::Scene::FindFirst<AudioManager>(); }

}  // namespace

bool AudioManager::init() {
  eng::SceneObject* made = ObjectPool::Instantiate("AudioManager", nullptr);
  AudioManager* manager = made ? made->Get<AudioManager>() : nullptr;
  if (!manager) {
    // Without the component the object is of no use, so it is not left behind in the scene.
    if (made) eng::DestroyNow(made);
    eng::LogError("AudioManager: the template \"AudioManager\" gives no audio manager; the run has no sound");
    return false;
  }
  manager->initConfig();
  eng::KeepAcrossScenes(made);
  return true;
}

void AudioManager::initConfig() {
  auto table = DataBase::GetJson("Config", "MusicConfig");
  if (table && table.Value().IsObject()) {
    musicConfig = table.Value();
  } else {
    eng::LogError("AudioManager: the music table Config/MusicConfig cannot be read (" +
                  (table ? std::string("no JSON object") : table.Error().message) + "); music names are file names");
    musicConfig = JsonData();
  }
  eng::Transform* bgm = transform().Find("BGM");
  bgmSource = bgm ? bgm->sceneObject()->Get<eng::SoundSource>() : nullptr;
  if (!bgmSource.IsAlive()) eng::LogError("AudioManager: no audio source on the child \"BGM\"");
  // Starts a fresh list, so a second set-up run (init and OnCreate both call this) does not list a
  // source twice.
  efSource.emplace();
  // Children may not be live yet when this runs from the creation hook, so inactive ones count.
  if (eng::Transform* ef = transform().Find("EF"))
    for (eng::SoundSource* s : ef->sceneObject()->GetAllInChildren<eng::SoundSource>(true)) efSource->emplace_back(s);
  if (efSource->empty()) eng::LogError("AudioManager: no audio source under the child \"EF\"");
  ApplyVoiceSeting(-1, -1);
}

void AudioManager::OnCreate() {
  // A duplicate must leave before initConfig, which would point the static sources at children of
  // the object being destroyed.
  if (instance() != this) {
    eng::DestroyNow(sceneObject());
    return;
  }
  initConfig();
}

// The exact comparisons work because -1 and -2 have exact float values. Only stored settings are
// clamped; a volume passed in goes to the sources as given. Effects already playing change too,
// losing the factor PlayEffect gave them.
void AudioManager::ApplyVoiceSeting(float bgmV, float eftV) {
  if (bgmV != -2.0f) {
    float v = bgmV == -1.0f ? MusicSetting() : bgmV;
    if (eng::SoundSource* s = bgmSource.Get()) s->SetVolume(v);
  }
  if (eftV != -2.0f && efSource) {
    float v = eftV == -1.0f ? EffectSetting() : eftV;
    for (auto& r : *efSource)
      if (eng::SoundSource* s = r.Get()) s->SetVolume(v);
  }
}

void AudioManager::DefaultBGM() {
  GameManager* gm = GameManager::instance();
  if (!gm) return;
  switch (gm->managerType) {
    case GameManager::ManagerType::Battle: {
      // An unset hook is treated like a stage without a row.
      const std::string* music = stageMusic ? stageMusic() : nullptr;
      if (!music) {
        eng::LogError("AudioManager: no scene row for the battle scene's music");
        return;
      }
      PlayBGM(*music, false, 2);
      return;
    }
    case GameManager::ManagerType::Map: PlayBGM("大地图", false, 2); return;
    default: return;
  }
}

void AudioManager::PlayBGM(const std::string& bgm, bool isFast, float spd) {
  if (bgm.empty()) return;
  std::string file = bgm;
  // A name the table lacks, or any name when the table could not be read, is used as the file name
  // itself.
  if (auto has = musicConfig.Contains(bgm); has && has.Value()) file = musicConfig.Member(bgm).Value().ToString();
  // Loaded before anything changes, so a missing file leaves the current music and lastBGM as they
  // were.
  auto clip = eng::Assets::Load<eng::SoundClip>("Audio/BGM/" + file);
  if (!clip) {
    eng::LogError("找不到对应的BGM：" + bgm);
    return;
  }
  // Compares files, not names: two music names that map to one file do not restart it.
  if (file == lastBGM) return;
  AudioManager* manager = instance();
  // Ends an unfinished fade, which would otherwise go on changing the clip and volume of the same
  // source.
  if (manager) manager->StopAllRoutines();
  if (isFast) {
    if (eng::SoundSource* s = bgmSource.Get()) {
      s->SetClip(clip);
      s->Play();
    }
  } else if (manager) {
    manager->StartRoutine(manager->ChangeBGM(file, spd));
  }
  eng::Log("切换背景音乐：" + file);
  // Set before a fade has finished, so repeating the request meanwhile does not start the fade
  // over.
  lastBGM = file;
}

void AudioManager::StopBGM(float spd) {
  // Stopping must not create a manager just to silence it. The empty path makes ChangeBGM end
  // after the fade-out.
  if (AudioManager* manager = Existing()) {
    manager->StopAllRoutines();
    manager->StartRoutine(manager->ChangeBGM("", spd));
  }
  // Lets the same music be asked for again; PlayBGM would otherwise skip it.
  lastBGM = "";
}

void AudioManager::PauseBGM(bool isPause) {
  eng::SoundSource* s = bgmSource.Get();
  if (!s) return;
  if (isPause)
    s->Pause();
  else if (s->IsPaused())
    s->Resume();
  // Music that is still playing is left alone rather than started over.
  else if (!s->IsPlaying() && s->clip())
    s->Play();
}

std::shared_ptr<eng::SoundClip> AudioManager::FindEffect(const std::string& se, bool* firstMiss) {
  if (firstMiss) *firstMiss = false;
  auto& found = FoundEffects();
  // A remembered miss returns null here with firstMiss still false, so the caller logs a missing
  // name only once.
  if (auto it = found.find(se); it != found.end()) return it->second;
  std::shared_ptr<eng::SoundClip> clip;
  for (const char* folder : kEffectFolders)
    if ((clip = eng::Assets::Load<eng::SoundClip>(folder + se))) break;
  // A miss is kept too: effects play on every hit and landing.
  found.emplace(se, clip);
  if (!clip && firstMiss) *firstMiss = true;
  return clip;
}

void AudioManager::PlayEffect(const std::string& se, bool isLoop, float v) {
  bool missing = false;
  std::shared_ptr<eng::SoundClip> clip = FindEffect(se, &missing);
  if (missing) eng::LogError("找不到音效:" + se);
  PlayEffect(clip, isLoop, v);
}

void AudioManager::PlayEffect(const std::shared_ptr<eng::SoundClip>& clip, bool isLoop, float v) {
  if (!clip || !efSource) return;
  if (clip->name == "金币掉落") {
    bool coinPlaying = false;
    for (auto& r : *efSource)
      if (eng::SoundSource* s = r.Get(); s && IsPlayingClip(*s, clip->name)) coinPlaying = true;
    // A second coin sound joins in 61 times out of 100, so a shower of coins does not roar.
    if (coinPlaying && eng::Random::Range(0, 100) > 60) return;
  }
  // A setting of 0.5 and a factor of 0.8 give 0.4.
  float volume = EffectSetting() * v;
  for (auto& r : *efSource) {
    eng::SoundSource* s = r.Get();
    // A looping effect keeps its source busy until it is stopped.
    if (!s || s->IsPlaying()) continue;
    s->SetVolume(volume);
    s->SetClip(clip);
    s->SetLoop(isLoop);
    s->Play();
    return;
  }
  AudioManager* manager = instance();
  eng::Transform* ef = manager ? manager->transform().Find("EF") : nullptr;
  if (!ef) return;
  eng::SceneObject* sev = eng::SceneObject::Create("SEV", ef->sceneObject());
  sev->transform.SetLocalPosition({0, 0, 0});
  auto* s = sev->Add<eng::SoundSource>();
  s->SetClip(clip);
  s->SetLoop(isLoop);
  s->SetVolume(volume);
  s->Play();
  s->playOnEnable = false;
  // Once idle, the added source is reused like the others, so the list grows only when no listed
  // source is free.
  efSource->emplace_back(s);
}

void AudioManager::StopEffect(const std::string& se) {
  eng::Log("停止音效：" + se);
  if (!efSource) return;
  GameManager* gm = GameManager::instance();
  for (auto& r : *efSource) {
    eng::SoundSource* s = r.Get();
    if (!s || !IsPlayingClip(*s, se)) continue;
    // With looping off, the clip ends by itself even if the fade is cut short.
    s->SetLoop(false);
    if (gm) {
      // Hosted on the game manager because PlayBGM and StopBGM stop all routines on the audio
      // manager. From volume 0.8, speed 2 takes about 0.4 s.
      gm->StartRoutine(FadeOutEffect(r, 2));
    } else {
      // No game manager to host the fade: the effect stops at once.
      s->SetClip(nullptr);
      s->Stop();
    }
  }
}

// Fades the old clip out, loads the new one, then fades it in. The path is taken by value because
// the routine outlives the call that started it, and the source is fetched again after each wait
// because it may be gone by then.
eng::Routine AudioManager::ChangeBGM(std::string path, float spd) {
  // A speed that is not positive would never finish a fade; it switches at once instead.
  const bool instant = !(spd > 0);
  while (true) {
    eng::SoundSource* s = bgmSource.Get();
    if (!s) co_return;
    if (!(s->volume() > 0 && s->clip())) break;
    // At speed 2 and a frame of 0.02 s each step is 0.04, so full volume takes about 25 frames.
    s->SetVolume(instant ? 0.0f : s->volume() - spd * eng::Clock::frameDelta);
    if (instant) break;
    co_await eng::EndOfFrame();
  }
  if (path.empty()) {
    if (eng::SoundSource* s = bgmSource.Get()) {
      s->SetClip(nullptr);
      // The fade left the volume near 0. It is restored because a fast switch in PlayBGM sets no
      // volume of its own.
      s->SetVolume(MusicSetting());
      s->Stop();
    }
    co_return;
  }
  auto load = eng::Assets::LoadAsync<eng::SoundClip>("Audio/BGM/" + path);
  co_await eng::WaitFor(load);
  if (!load->asset) {
    eng::LogError("找不到对应的BGM：" + path);
    co_return;
  }
  if (eng::SoundSource* s = bgmSource.Get()) {
    s->SetClip(load->asset);
    s->SetVolume(0.2f);
    s->Play();
  }
  while (true) {
    eng::SoundSource* s = bgmSource.Get();
    if (!s) co_return;
    // The setting is read anew each frame, so a change made during the fade moves its target. A
    // setting below the starting 0.2 ends the loop at once.
    if (instant || !(s->volume() < MusicSetting())) break;
    s->SetVolume(s->volume() + spd * eng::Clock::frameDelta);
    co_await eng::EndOfFrame();
  }
  // Removes the overshoot of the last step: with a setting of 0.5 and steps of 0.04, the volume
  // goes from 0.48 to 0.52 and is set back to 0.5.
  if (eng::SoundSource* s = bgmSource.Get()) s->SetVolume(MusicSetting());
}

eng::Routine AudioManager::FadeOutEffect(eng::Ref<eng::SoundSource> source, float spd) {
  eng::SoundSource* s = source.Get();
  if (!s) co_return;
  // The fade ends early once the effect has ended on its own or the source was handed another
  // clip, so a new effect on the freed source is left alone.
  const std::shared_ptr<eng::SoundClip> fading = s->clip();
  while (true) {
    s = source.Get();
    if (!s) co_return;
    if (s->clip() != fading || !s->IsPlaying() || !(s->volume() > 0)) break;
    s->SetVolume(s->volume() - spd * eng::Clock::frameDelta);
    co_await eng::EndOfFrame();
  }
  // The source is cleared only if it still holds the faded clip.
  if (s->clip() == fading) {
    s->SetClip(nullptr);
    s->Stop();
  }
}

void AudioManager::ResetForTests() {
  bgmSource = nullptr;
  efSource.reset();
  lastBGM.clear();
  musicConfig = JsonData();
  ResetInstanceForTests();
  // Remembered misses go too, so each name is searched for again.
  FoundEffects().clear();
}
