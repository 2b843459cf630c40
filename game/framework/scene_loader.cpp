/*
 * Carries a scene change through a chain of routines. In the normal mode SceneChange prepares a
 * pooled loader, DelayTime counts the delay down, LoadScene drives the bar and the load together,
 * and Destroy runs the caller's action and puts the loader back. The target, the action and the
 * fade player are class-wide, so `self` admits one normal change at a time and has to be cleared
 * on success and failure alike. The fast mode uses none of that state: its routine holds its own
 * copies on a throwaway object.
 */
#include "game/framework/scene_loader.hpp"

#include <exception>

#include "engine/anim/clip_player.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/ui_processing.hpp"

namespace {

constexpr const char* kTemplate = "LoadingBar";
constexpr const char* kHopScene = "LoadingScene";
constexpr const char* kFadeClip = "UI_AlphaIn_Fade_Group";
// Compared with the load's progress, not with the bar's fill.
constexpr float kMusicStopProgress = 0.89f;
// Compared with the bar's fill: below it the bar moves by frame time alone, from it on only while
// the load is ahead of the bar.
constexpr float kFillKeepsPaceFrom = 0.9f;

// Runs a caller's action; one that throws is logged rather than left to unwind the routine.
void RunGuarded(const std::function<void()>& action, const std::string& target) {
  if (!action) return;
  try {
    action();
  } catch (...) {
    eng::LogError("SceneLoader: the end action of the change to \"" + target +
                  "\" failed: " + eng::ExceptionText(std::current_exception()));
  }
}

void LogChanged(const std::string& from, const std::string& to) {
  eng::Log("SceneLoader: \"" + from + "\" -> \"" + to + "\"");
}

}  // namespace

SceneLoader* SceneLoader::SceneChange(const std::string& name, bool isfast, float delayTime,
                                      std::function<void()> action) {
  // A normal request made during a normal change is dropped together with its action; a fast one
  // still goes through.
  if (!isfast && self.IsAlive()) return nullptr;
  if (!eng::Scenes::Exists(name)) {
    eng::LogError("SceneLoader: no scene \"" + name + "\"; the change is dropped");
    return nullptr;
  }
  if (isfast) {
    eng::SceneObject* host = eng::SceneObject::Create("SceneLoader.FastLoadScene");
    auto* loader = host->Add<SceneLoader>();
    loader->StartRoutine(FastLoadScene(eng::Ref<eng::SceneObject>(host), name, std::move(action)));
    return nullptr;
  }

  eng::SceneObject* obj = ObjectPool::Instantiate(kTemplate, nullptr);
  SceneLoader* loader = obj ? obj->Get<SceneLoader>() : nullptr;
  // `action` has not been moved yet at this point, so the fast change below can still take it
  // over.
  if (!loader) {
    // The pool logged a missing template; the change still happens, only without the bar.
    eng::LogError(std::string("SceneLoader: no loader on \"") + kTemplate + "\"; changing to \"" + name +
                  "\" without the bar");
    if (obj) ObjectPool::Return(obj);
    return SceneChange(name, true, 0, std::move(action));
  }
  loadEndAction = std::move(action);
  sceneName = name;
  self = loader;
  // Noted now because the active scene has already changed when Destroy logs the move.
  loader->fromScene_ = eng::Scenes::ActiveName();
  // The loader is reused, so the stall mark and the load left by its previous change are cleared.
  loader->stallLogged_ = false;
  loader->mAsyncOperation.reset();

  loader->Loading(delayTime);
  eng::KeepAcrossScenes(obj);
  loader->bar = UIProcessing::GetImage(obj, "LoadingBar/Body/Bar");
  if (!loader->bar.IsAlive()) eng::LogError("SceneLoader: \"LoadingBar\" has no bar image at \"LoadingBar/Body/Bar\"");
  _animation = obj->GetInChildren<eng::ClipPlayer>();
  // A loader back from the pool still holds the faded pose of its last change.
  if (eng::ClipPlayer* player = _animation.Get()) player->Stop();
  if (auto* group = obj->GetInChildren<eng::UiGroupAlpha>()) group->alpha = 1;
  loader->SetFill(0);
  GameManager::LoadSceneClaer();
  return loader;
}

void SceneLoader::Loading(float time) {
  SetHint();
  sceneObject()->SetActive(true);
  ObjectPool::init(nullptr);
  StartRoutine(DelayTime(time));
}

void SceneLoader::SetHint() {
  // The hint is only decoration: a table without the chosen row logs and the change goes on.
  const int count = Configs::hints.Count();
  std::string text;
  if (count <= 0) {
    eng::LogError("SceneLoader: the hint table has no rows; the hint stays empty");
  } else {
    const int key = eng::Random::Range(0, count);
    auto row = Configs::hints.Lookup(std::to_string(key));
    if (row && row.Value())
      text = CFG_Text::GetText(row.Value()->textId);
    else
      eng::LogError("SceneLoader: no hint row " + std::to_string(key) + " (" + (row ? "empty" : row.Error()) +
                    "); the hint stays empty");
  }
  UIProcessing::SetText(sceneObject(), "LoadingBar/TipsText", text);
}

// LoadScene decides by `fill_`, not by the image, so a change without a bar image still reaches
// its end.
void SceneLoader::SetFill(float value) {
  fill_ = value;
  if (eng::UiImage* image = bar.Get()) image->SetFillAmount(value);
}

void SceneLoader::NoteStalled() {
  if (eng::Clock::timeScale != 0 || stallLogged_) return;
  stallLogged_ = true;
  eng::LogError("SceneLoader: the change to \"" + sceneName +
                "\" waits: the time scale is 0 (set it back to 1 before changing scene)");
}

eng::Routine SceneLoader::DelayTime(float time) {
  // As a timed wait in scaled seconds, counted here so that a stall at time scale 0 is noticed.
  float left = time;
  // The wait comes before the test, so even a delay of 0 takes one frame; a delay of 0.5 at 0.25 s
  // a frame takes two.
  do {
    co_await eng::NextFrame();
    NoteStalled();
    left -= eng::Clock::frameDelta;
  } while (left > 0);
  Go();
}

void SceneLoader::Go() {
  sceneObject()->SetActive(true);
  transform().SetLocalScale({1, 1, 1});
  StartRoutine(LoadScene(sceneName));
}

// `target` is a copy, so the routine keeps its own name across the waits. During the hop through
// the loading scene the fill stays at 0; counting starts with the real load.
eng::Routine SceneLoader::LoadScene(std::string target) {
  co_await eng::EndOfFrame();
  SetFill(0);
  if (eng::Scenes::ActiveName() == target) {
    // The shown scene cannot replace itself in place, so it is left for the loading scene first.
    mAsyncOperation = eng::Scenes::LoadAsync(kHopScene);
    while (!mAsyncOperation->isDone) co_await eng::EndOfFrame();
    if (!mAsyncOperation->succeeded) {
      Abandon(std::string("\"") + kHopScene + "\" did not load");
      co_return;
    }
  }
  mAsyncOperation = eng::Scenes::LoadAsync(target);
  bool musicStopped = false;
  while (true) {
    // Tested before the fill, so a failed load is abandoned even when the bar is already full.
    if (mAsyncOperation->isDone && !mAsyncOperation->succeeded) {
      Abandon("the scene did not load");
      co_return;
    }
    if (fill_ >= 1) {
      StartRoutine(Destroy());
      co_return;
    }
    NoteStalled();
    // The fill grows by the frame's seconds, so it needs about one second of game time however
    // quick the load is. At fill 0.95 it holds while progress is 0.9 and moves again once progress
    // reads 1.
    if (fill_ < kFillKeepsPaceFrom || mAsyncOperation->progress > fill_) SetFill(fill_ + eng::Clock::frameDelta);
    // Progress stays above the threshold on later frames, so the flag keeps the music stop to a
    // single call.
    if (mAsyncOperation->progress >= kMusicStopProgress && !musicStopped) {
      AudioManager::StopBGM(2);
      musicStopped = true;
    }
    co_await eng::EndOfFrame();
  }
}

// The action is moved out and the shared slot emptied before it runs. `self` is still alive
// meanwhile, so a normal SceneChange called from inside the action is ignored; a fast one is
// accepted. As RunGuarded catches what the action throws, `self` is cleared in that case too.
void SceneLoader::RunEndAction() {
  std::function<void()> action = std::move(loadEndAction);
  loadEndAction = nullptr;
  RunGuarded(action, sceneName);
  if (self.Get() == this) self = {};
}

// The action runs before the fade, while the bar still covers the new scene. Returning the object
// comes last, since the fade needs it active.
eng::Routine SceneLoader::Destroy() {
  LogChanged(fromScene_, sceneName);
  RunEndAction();
  co_await eng::Wait(0.05f);
  if (eng::ClipPlayer* player = _animation.Get()) player->Play(kFadeClip);
  co_await eng::Wait(0.5f);
  ObjectPool::Return(sceneObject());
}

// Clearing `self` lets the next request in, and the action is dropped without being run. The
// object goes back to the pool at once, with no fade.
void SceneLoader::Abandon(const std::string& why) {
  eng::LogError("SceneLoader: the change to \"" + sceneName + "\" failed: " + why + "; staying in \"" +
                eng::Scenes::ActiveName() + "\"");
  loadEndAction = nullptr;
  mAsyncOperation.reset();
  if (self.Get() == this) self = {};
  ObjectPool::Return(sceneObject());
}

// Static, with its arguments taken by value, because the routine outlives the SceneChange call
// that started it. The host carries the routine, so it must survive the scene switch, and it is
// destroyed only as the last step.
eng::Routine SceneLoader::FastLoadScene(eng::Ref<eng::SceneObject> selfObj, std::string name,
                                        std::function<void()> action) {
  const std::string from = eng::Scenes::ActiveName();
  eng::KeepAcrossScenes(selfObj.Get());
  auto op = eng::Scenes::LoadAsync(name);
  while (!op->isDone) co_await eng::EndOfFrame();
  if (op->succeeded) {
    LogChanged(from, name);
    RunGuarded(action, name);
  } else {
    eng::LogError("SceneLoader: the change to \"" + name + "\" failed: the scene did not load; staying in \"" +
                  eng::Scenes::ActiveName() + "\"");
  }
  // Looked up again through the handle, since the host may have gone during the waits.
  if (eng::SceneObject* host = selfObj.Get()) eng::DestroyNow(host);
}

void SceneLoader::ResetForTests() {
  self = {};
  sceneName.clear();
  _animation = {};
  loadEndAction = nullptr;
}
