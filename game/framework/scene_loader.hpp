#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"

namespace eng {
class ClipPlayer;
class SceneLoad;
class SceneObject;
class UiImage;
}  // namespace eng

/// Every scene change goes through SceneChange. The normal mode shows the loading bar (the
/// component on the template "LoadingBar") with a random hint, clears the per-scene registries,
/// waits, loads the target (through "LoadingScene" when it is the scene shown), fades the music
/// out near the end, runs the caller's action and fades the bar away; one normal change runs at
/// a time. The fast mode only loads the target and runs the action. Main thread only.
///
/// Unlike a bare platform load, a change that cannot happen (no such scene, a load that fails)
/// is logged and ends the change, so `self` is never left set.
class SceneLoader : public eng::Component {
 public:
  /// Starts a change to the scene `name`; `delayTime` seconds of game time pass first (normal
  /// mode only); `action` runs when the change ends and is dropped when it cannot happen.
  /// Returns the loader in the normal mode; null in the fast mode or when the request is ignored
  /// (a normal change already runs) or refused (no such scene, logged).
  static SceneLoader* SceneChange(const std::string& name, bool isfast, float delayTime, std::function<void()> action);

  /// The loader of the normal change in progress, from the request until its end action has run;
  /// dead otherwise. The slot save skips saving while it is alive.
  static inline eng::Ref<SceneLoader> self;
  /// The target of the normal change.
  static inline std::string sceneName;
  /// Plays the closing fade "UI_AlphaIn_Fade_Group".
  static inline eng::Ref<eng::ClipPlayer> _animation;
  /// The caller's action, run when the normal change ends.
  static inline std::function<void()> loadEndAction;

  /// A normal change is running.
  static bool IsChanging() { return self.IsAlive(); }

  /// The bar at "LoadingBar/Body/Bar"; its fill runs from 0 to 1 over the change.
  eng::Ref<eng::UiImage> bar;
  /// The asynchronous load in progress.
  std::shared_ptr<eng::SceneLoad> mAsyncOperation;

  /// Shows the hint, activates the loader and starts the delay.
  void Loading(float time);
  /// Starts loading once the delay is over.
  void Go();
  /// The bar's fill, which the change counts by (0 to 1, may overshoot 1 by a frame).
  float fill() const { return fill_; }

  eng::Routine DelayTime(float time);
  eng::Routine LoadScene(std::string target);
  eng::Routine Destroy();
  static eng::Routine FastLoadScene(eng::Ref<eng::SceneObject> selfObj, std::string name, std::function<void()> action);

  /// Forgets the class-wide state (tests, game reset).
  static void ResetForTests();

 private:
  void SetHint();
  void SetFill(float value);
  /// Logs once per change that it cannot advance while the time scale is 0.
  void NoteStalled();
  /// Ends a change whose load failed: logged, the action dropped, `self` cleared, the bar put away.
  void Abandon(const std::string& why);
  /// Runs the end action (a throwing one is logged), then clears `self`.
  void RunEndAction();

  float fill_ = 0;
  bool stallLogged_ = false;
  std::string fromScene_;
};
