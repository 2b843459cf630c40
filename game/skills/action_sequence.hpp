#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "game/framework/mono_update_base.hpp"
#include "game/skills/action_base.hpp"

/// The runner on the root of a skill's object template: it plays the skill's steps (`options`)
/// one after another, ticks the current one from the game manager's lists, and at the end runs
/// the starter's completion action and gives the object back to the pool.
///
/// A run goes from `init` to `End`; the next `init` of the pooled object starts afresh. Steps may
/// advance (Next) or end the run (End) from inside Play, init or a tick: both are re-entrant.
class ActionSequence : public MonoUpdateBase<ActionSequence> {
 public:
  /// Editor data; not read.
  std::vector<eng::Ref<eng::Component>> orders;
  /// The steps in playing order.
  std::vector<eng::Ref<ActionBase>> options;
  /// Position of the current step.
  int index = 0;
  bool isEnd = false;
  /// Editor setting: at the end destroy the object instead of returning it to the pool.
  bool isDestroy = false;
  /// The starter's completion action; may be empty.
  std::function<void()> action;
  /// Cleared at every tick; not otherwise read.
  bool isTest = false;

  /// Starts a run: prepares every step in order (stopping at once if a step's init ends the
  /// run), plays the first and switches the ticks on. Without a caster or a skill with a row it
  /// logs, gives the object back and starts nothing (the completion action is not run); false then.
  bool init(CharacterEntity* chess, std::shared_ptr<SkillBase> _skill, std::function<void()> endAction, int count,
            const ActionTargets& targets, float hitDmg);
  /// Plays the current step, or ends the run when there is none.
  void Play();
  /// Advances to the next step and plays it; every step's `action` is bound to this.
  void Next();
  /// Ends the run once: completion action, then the object goes back to the pool (or is
  /// destroyed with `isDestroy`), and the ticks stop. Later calls do nothing.
  void End();
  /// The current step, or null past the end.
  ActionBase* GetNowAction() const;
  /// Does nothing.
  void UpTime(float time, int index, bool isTest) {}
  /// Ticks the current step when it is not a fixed-step one, with the frame time.
  void UpdateFunc() override;
  /// Ticks the current step when it is a fixed-step one, with the fixed-step length.
  void FixedUpdateFunc() override;

  /// Ticks the current step has had since it became current.
  int stepTicks() const { return stepTicks_; }

 private:
  void Tick(bool fixedStep, float time);
  // Gives the object back (destroyed, or to its pool) and takes it off the update lists.
  void GoIdle();
  int stepTicks_ = 0;
  int runCount_ = 0;
};
