#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"

class ActionSequence;
class CharacterEntity;
class SkillBase;

/// The targets a starter hands to a skill's steps; empty when it has none (player casts).
using ActionTargets = std::vector<eng::Ref<eng::SceneObject>>;

/// Base of every step of a skill's runner (ActionSequence). The runner prepares each step with
/// `init` at the start of a run, plays the current one with `Play` and ticks it with `UpTime`
/// each frame, or each fixed step when `isFixed` is set. Only the step itself ends it, by
/// invoking `action` (the runner's Next): the runner never ends a step by time.
///
/// The caster, skill and targets are borrowed for one run; the runner's object owns the step.
class ActionBase : public eng::Component {
 public:
  /// Instance number given by the starter: 0 for every cast by a character; a nested sequence
  /// gets its parent step's number. Steps stagger delays and angles by it.
  int count = 0;
  /// Editor setting: on reaching its own end the step waits for ActionEnd or ActionSkip instead
  /// of advancing. Steps test the copy `_isBreak` taken at init.
  bool isBreak = false;
  /// Editor setting: ticked on the fixed step instead of each frame (so time scale 0 holds it).
  bool isFixed = false;
  bool _isBreak = false;
  /// The step's continuation, bound by the runner to its Next.
  std::function<void()> action;
  eng::Ref<ActionSequence> seq;
  eng::Ref<CharacterEntity> self;
  std::shared_ptr<SkillBase> skill;
  float hitDmg = 0;
  ActionTargets targets;

  int _count() const { return count; }
  void _count(int v) { count = v; }

  /// The step starts. Base: nothing.
  virtual void Play() {}
  /// The step is prepared for a new run. Base: stores caster, skill, targets and hit damage.
  /// `seq` is set only after this returns; a step that needs its runner here finds it on its object.
  virtual void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                    float _hitDmg);
  /// One tick: `time` is the frame time or the fixed-step length; `frameCount` the ticks this
  /// step has had since it became current, from 0. Base: nothing. A tick that throws is logged
  /// by the runner and ends the whole sequence.
  virtual void UpTime(float time, int frameCount) {}

  /// Advances the sequence (for events set up on the skill's template).
  void ActionEnd();
  /// Ends the whole sequence (for events set up on the skill's template).
  void ActionSkip();
};
