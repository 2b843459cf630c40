#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/framework/game_action.hpp"
#include "game/framework/hook_list.hpp"

/// The game state; only gameOver is acted on (no pause or map key then).
enum class GameState { Run = 1, Pause = 2, Load = 3, gameOver = 4 };

/// The one component every scene holds: it starts the scene and runs, in a fixed order, the
/// framework's per-frame and fixed-step work, the two update lists and the two delayed-action
/// lists. The lists are process-wide and outlive scene changes.
class GameManager : public eng::Component {
 public:
  enum class ManagerType { Battle = 0, Story = 1, City = 2, Map = 3, loading = 4, login = 5 };

  /// One queued delayed action. The timed list counts seconds of game time, the frame list frames.
  struct DelayActionData {
    std::function<void()> action;
    float oldTime = 0;  // the interval
    float time = 0;     // what is left before the next firing
    std::string key;
    int loopCount = 1;  // firings left; -1 without end
    /// When set, the entry is skipped and dropped once this object is gone.
    eng::Ref<eng::EngineObject> owner;
    bool hasOwner = false;
    DelayActionData() = default;
    DelayActionData(std::function<void()> a, float interval, int loops)
        : action(std::move(a)), oldTime(interval), time(interval), loopCount(loops) {}
  };

  ManagerType managerType = ManagerType::Battle;

  /// Where the game manager calls up into the subsystems, each list in its order. The wiring
  /// (game/wiring/game_hooks.cpp) fills them once at start-up; they outlive scenes and tests.
  struct Hooks {
    HookList<void (*)()> sceneClear;    // LoadSceneClaer
    HookList<void (*)()> frameStart;    // FrameWork, before the update list
    HookList<void (*)()> frameEnd;      // FrameWork, after the one-frame delays
    HookList<void (*)()> trapUpdate;    // TrapUpdate, last in FrameWork
    HookList<void (*)()> fixedStepEnd;  // FixedStepWork, after the fixed update list
    /// StartupCompletion's work; an entry that returns false ends the start-up there.
    HookList<bool (*)(GameManager&)> sceneStart;
  };
  static Hooks& hooks();

  /// The current scene's game manager; null when the scene has none.
  static GameManager* instance();

  static inline GameState gameState = GameState::Run;

  static void AddUpdate(const GameAction& action);
  static void AddFixedUpdate(const GameAction& action);
  static void RemoveUpdate(const GameAction& action);
  static void RemoveFixedUpdate(const GameAction& action);

  /// Runs `action` `loopCount` times (-1 or 0: without end), once every `time` seconds of game time.
  /// `owner`, when given, ties the entry to an object: it is dropped once that object is gone.
  static void DelayAction(float time, std::function<void()> action, int loopCount = 1,
                          eng::EngineObject* owner = nullptr);
  /// A keyed delayed action: replaces the queued one with the same key in its place, restarting
  /// its wait. The frame mode always waits 2 frames.
  static void DelayByKeyAction(const std::string& key, float time, std::function<void()> action, int loopCount = 1,
                               bool isOneFrame = false, eng::EngineObject* owner = nullptr);
  /// Runs once at the next fixed step.
  static void AddAction(std::function<void()> action);
  static void RemoveActionByKey(const std::string& key);
  /// Clearing done when a normal scene change starts.
  static void LoadSceneClaer();
  static void TrapUpdate();

  /// The process-wide lists, for tests and the benchmark.
  static std::vector<GameAction>& updateList();
  static std::vector<GameAction>& fixedUpdateList();
  static std::vector<DelayActionData>& actionList();
  static std::vector<DelayActionData>& oneFrameList();
  /// Empties every list (tests).
  static void ResetForTests();

  /// One frame's work, in order (public so tests and benchmarks can drive it).
  static void FrameWork();
  /// One fixed step's work, in order.
  static void FixedStepWork();
  /// Counts a delayed-action list down by `step` and runs what falls due.
  static void TickDelayList(std::vector<DelayActionData>& list, float step);

  int ExecutionOrder() const override { return -1000; }
  void OnCreate() override;
  void OnFrame() override { FrameWork(); }
  void OnFixedStep() override { FixedStepWork(); }

  /// The start-up completion once the template-name map is loaded.
  void StartupCompletion();

 private:
  static void RunUpdateList(std::vector<GameAction>& list, const char* prefix);
};
