/*
 * Drives an ActionSequence, the runner that prepares a list of steps and plays them one after
 * another, using steps that log each call they get, and compares the log with the expected order.
 * Start hands the runner the shared caster, the skill and a callback that counts into
 * `completions`; Frames then lets ListsDriver work the game manager's lists, which tick the runner
 * and through it the current step. A step moves the run on by calling its `action` continuation. A
 * run that has ended must leave its object inactive under the pool's root and in neither update
 * list.
 */
#include "game/skills/action_sequence.hpp"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_dely.hpp"
#include "game/skills/skill_base.hpp"
#include "tests/support/game_world.hpp"

namespace {

using Journal = std::vector<std::string>;

/// A step that writes what the runner does to it into a shared journal and acts on cue.
class RecordingStep : public ActionBase {
 public:
  Journal* journal = nullptr;
  std::string name;
  bool advanceInPlay = false;
  bool endInInit = false;  // ends the whole run from init, as a conditional step does
  int advanceAtTick = -1;  // the frame count at which the step reaches its end; -1 never
  // The frame count at which the tick throws; counts start at 0, so -1 matches none.
  int throwAtTick = -1;

  // The " seq" suffix shows that the step already holds a live reference to its runner. It is
  // missing in a first run and present when a pooled runner starts again, because the reference
  // from the earlier run is still there.
  void init(CharacterEntity* c, std::shared_ptr<SkillBase> s, const ActionTargets& t, float h) override {
    ActionBase::init(c, std::move(s), t, h);
    Write("init " + name + " count " + std::to_string(count) + (seq.IsAlive() ? " seq" : ""));
    // Looks the runner up through the parent objects, since `seq` is not yet set during a first
    // init.
    if (endInInit) sceneObject()->GetInParent<ActionSequence>()->End();
  }
  void Play() override {
    Write("play " + name);
    // `action` plays the next step before it returns, so the line has to be written first for the
    // journal to read "play a", "play b".
    if (advanceInPlay) action();
  }
  // The line is written before the throw, so a failing tick still appears in the journal.
  void UpTime(float time, int frameCount) override {
    Write("tick " + name + " " + std::to_string(frameCount) + (time == 0 ? " t0" : ""));
    if (frameCount == throwAtTick) throw std::runtime_error("broken step");
    // A step with `_isBreak` set passes its tick without calling `action` and stays current until
    // something outside moves it on.
    if (frameCount == advanceAtTick && !_isBreak) action();
  }

 private:
  void Write(const std::string& line) {
    if (journal) journal->push_back(line);
  }
};

/// Runs the game manager's lists from the engine's frame and fixed-step calls, as the scene's
/// game manager would.
class ListsDriver : public eng::Component {
 public:
  void OnFrame() override { GameManager::FrameWork(); }
  void OnFixedStep() override { GameManager::FixedStepWork(); }
};

class ActionSequenceTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    ObjectPool::init(nullptr);  // the pool's root, for the runners' returns
    // Without this object, Frames would not reach the game manager's lists and no runner would
    // tick.
    eng::SceneObject::Create("Lists")->Add<ListsDriver>();
    eng::SceneObject* c = eng::SceneObject::Create("Caster", eng::SceneObject::Create("Team1"));
    c->Add<eng::BoxCollider>();
    caster = c->Add<CharacterEntity>();
    // The skill needs a table row behind it: a SkillBase made without one is refused by the
    // runner's init.
    skill = std::make_shared<SkillBase>(std::make_shared<CFGName::MonsterSkills>());
  }

  /// A runner object with one recording step per entry of `names`, each on its own child.
  ActionSequence* Runner(const std::vector<std::string>& names) {
    eng::SceneObject* o = eng::SceneObject::Create("Skill_Test");
    auto* seq = o->Add<ActionSequence>();
    for (const std::string& n : names) {
      auto* step = eng::SceneObject::Create(n, o)->Add<RecordingStep>();
      step->journal = &journal;
      step->name = n;
      // The order of `options` is the order of play, and the index that Step takes.
      seq->options.emplace_back(step);
    }
    return seq;
  }
  // The cast is unchecked: it holds only for runners built by Runner, whose options are all
  // RecordingSteps, and `i` must be within the list.
  RecordingStep* Step(ActionSequence* seq, int i) {
    return static_cast<RecordingStep*>(seq->options[static_cast<std::size_t>(i)].Get());
  }
  // Returns what init returns: true for an accepted start, even if the run is already over by
  // then, and false for a refused one.
  bool Start(ActionSequence* seq, int count = 0) {
    return seq->init(
        caster, skill, [this] { ++completions; }, count, {}, 0);
  }
  static bool Idle(ActionSequence* seq) {
    const eng::SceneObject* o = seq->sceneObject();
    return !o->IsActiveSelf() && o->parent() == ObjectPool::objectPool.Get();
  }
  // Looks at the global lists as well as the runner's own flags, so another runner that is still
  // going also makes this true.
  static bool Listed(ActionSequence* seq) {
    return seq->isOnUpdate || seq->isOnFixedUpdate || !GameManager::updateList().empty() ||
           !GameManager::fixedUpdateList().empty();
  }

  Journal journal;
  int completions = 0;
  CharacterEntity* caster = nullptr;
  std::shared_ptr<SkillBase> skill;
};

TEST_F(ActionSequenceTest, StartsRunsAndEndsInOrder) {
  ActionSequence* seq = Runner({"a", "b"});
  Step(seq, 0)->advanceAtTick = 1;
  Step(seq, 1)->advanceAtTick = 0;
  ASSERT_TRUE(Start(seq, 3));
  // Each step is prepared with the run's instance number before its runner is known to it.
  EXPECT_EQ(journal, (Journal{"init a count 3", "init b count 3", "play a"}));
  EXPECT_EQ(Step(seq, 1)->seq.Get(), seq);
  EXPECT_EQ(Step(seq, 1)->self.Get(), caster);
  journal.clear();
  // Frame one gives a its tick 0. In frame two a's tick 1 advances and b plays inside it, but b's
  // own tick 0 waits for frame three, where it ends the run.
  Frames(3);
  EXPECT_EQ(journal, (Journal{"tick a 0", "tick a 1", "play b", "tick b 0"}));
  EXPECT_TRUE(seq->isEnd);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Idle(seq));
  EXPECT_FALSE(Listed(seq));
  journal.clear();
  Frames(2);
  EXPECT_TRUE(journal.empty());
}

TEST_F(ActionSequenceTest, RunsThatEndBeforeInitReturns) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;
    std::vector<bool> advanceInPlay;
    int endInInitAt;  // -1: none
    Journal expected;
  };
  const Case cases[] = {
      {"no steps", {}, {}, -1, {}},
      {"every step advances in Play",
       {"a", "b"},
       {true, true},
       -1,
       {"init a count 0", "init b count 0", "play a", "play b"}},
      // The second step ends the run from init: the third is never prepared and nothing plays.
      {"a step ends the run in init", {"a", "b", "c"}, {false, false, false}, 1, {"init a count 0", "init b count 0"}},
  };
  for (const Case& c : cases) {
    journal.clear();
    completions = 0;
    ActionSequence* seq = Runner(c.steps);
    for (std::size_t i = 0; i < c.advanceInPlay.size(); ++i)
      Step(seq, static_cast<int>(i))->advanceInPlay = c.advanceInPlay[i];
    if (c.endInInitAt >= 0) Step(seq, c.endInInitAt)->endInInit = true;
    // The start counts as accepted although the run has finished, fired its callback and gone back
    // to the pool before init returned; no frame runs before these checks.
    EXPECT_TRUE(Start(seq)) << c.what;
    EXPECT_EQ(journal, c.expected) << c.what;
    EXPECT_TRUE(seq->isEnd) << c.what;
    EXPECT_EQ(completions, 1) << c.what;
    EXPECT_TRUE(Idle(seq)) << c.what;
    EXPECT_FALSE(Listed(seq)) << c.what;
    Frames(2);
    EXPECT_EQ(journal, c.expected) << c.what << ": ticks after the end";
  }
}

TEST_F(ActionSequenceTest, AdvanceInsideAStepsOwnPlayOrTickIsReentrant) {
  ActionSequence* seq = Runner({"a", "b", "c", "d"});
  Step(seq, 0)->advanceInPlay = true;  // b plays inside a's Play, inside init
  Step(seq, 1)->advanceAtTick = 2;     // c plays inside b's tick, and advances in its own Play
  Step(seq, 2)->advanceInPlay = true;
  Step(seq, 3)->advanceAtTick = 1;
  Start(seq);
  EXPECT_EQ(seq->index, 1);
  // b ticks 0, 1 and 2; in the third frame it advances to c, whose Play advances straight to d, so
  // one tick moves the index from 1 to 3.
  Frames(3);
  EXPECT_EQ(seq->index, 3);
  // d became current inside b's tick: its count starts at 0 on the next tick.
  EXPECT_EQ(seq->stepTicks(), 0);
  Frames(2);
  EXPECT_TRUE(seq->isEnd);
  EXPECT_EQ(journal,
            (Journal{"init a count 0", "init b count 0", "init c count 0", "init d count 0", "play a", "play b",
                     "tick b 0", "tick b 1", "tick b 2", "play c", "play d", "tick d 0", "tick d 1"}));
  EXPECT_EQ(completions, 1);
}

TEST_F(ActionSequenceTest, FixedStepsHoldAtTimeScaleZeroWhileFrameStepsTickWithNoTime) {
  ActionSequence* fixed = Runner({"fixed"});
  Step(fixed, 0)->isFixed = true;
  ActionSequence* frame = Runner({"frame"});
  Start(fixed);
  Start(frame);
  // With no scaled time passing, no fixed step comes due, while frame ticks go on with a time of
  // 0, which the journal marks " t0".
  eng::Clock::timeScale = 0;
  Frames(5);
  EXPECT_EQ(journal, (Journal{"init fixed count 0", "play fixed", "init frame count 0", "play frame", "tick frame 0 t0",
                              "tick frame 1 t0", "tick frame 2 t0", "tick frame 3 t0", "tick frame 4 t0"}));
  eng::Clock::timeScale = 1;
  journal.clear();
  Frames(3);  // 0.05 s: two fixed steps of 0.02 s
  // The count starting at 0 here shows that the five frozen frames did not advance the fixed step;
  // the 0.01 s left over is too short for a third one.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "tick fixed 0"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "tick fixed 1"), 1);
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](auto& l) { return l.rfind("tick frame", 0) == 0; }), 3);
}

TEST_F(ActionSequenceTest, ABreakStepWaitsForAnOutsideEndOrSkip) {
  // The first pass leaves its runner playing b, so that runner goes on ticking, and writing to the
  // journal, during the second pass.
  for (bool skip : {false, true}) {
    journal.clear();
    completions = 0;
    ActionSequence* seq = Runner({"a", "b"});
    Step(seq, 0)->isBreak = true;
    // The first frame already reaches this tick, so an index of 0 after four frames is due to the
    // break alone.
    Step(seq, 0)->advanceAtTick = 0;
    Start(seq);
    Frames(4);
    EXPECT_EQ(seq->index, 0) << "skip " << skip;
    EXPECT_FALSE(seq->isEnd);
    if (skip) {
      // ActionSkip ends the whole run although b has not played, whereas ActionEnd below only
      // moves on to b.
      Step(seq, 0)->ActionSkip();
      EXPECT_TRUE(seq->isEnd);
      EXPECT_TRUE(Idle(seq));
      Step(seq, 0)->ActionSkip();  // again after the end: nothing
    } else {
      Step(seq, 0)->ActionEnd();
      EXPECT_EQ(seq->index, 1);
      EXPECT_EQ(journal.back(), "play b");
    }
    EXPECT_EQ(completions, skip ? 1 : 0);
  }
}

TEST_F(ActionSequenceTest, AFailingTickIsLoggedAndEndsTheSkill) {
  ActionSequence* seq = Runner({"a", "b"});
  Step(seq, 0)->throwAtTick = 1;
  Start(seq);
  Frames(4);
  EXPECT_TRUE(log->HasError("broken step"));
  EXPECT_TRUE(log->HasError("Skill_Test"));
  EXPECT_TRUE(seq->isEnd);
  // The completion callback fires after a failure too, so whatever waits for the skill is
  // released, though b never plays.
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Idle(seq));
  EXPECT_EQ(journal, (Journal{"init a count 0", "init b count 0", "play a", "tick a 0", "tick a 1"}));
}

TEST_F(ActionSequenceTest, RefusedStartsAreLoggedAndStartNothing) {
  struct Case {
    // Doubles as the text looked for in the log, so rewording a case's name means matching the
    // runner's error message.
    const char* what;
    bool withCaster;
    std::shared_ptr<SkillBase> skill;
  };
  const Case cases[] = {
      {"no caster", false, skill},
      {"no skill to cast", true, nullptr},
      {"a skill without a table row", true, std::make_shared<SkillBase>()},
  };
  for (const Case& c : cases) {
    journal.clear();
    completions = 0;
    log->Clear();
    ActionSequence* seq = Runner({"a"});
    EXPECT_FALSE(seq->init(
        c.withCaster ? caster : nullptr, c.skill, [this] { ++completions; }, 0, {}, 0))
        << c.what;
    EXPECT_TRUE(log->HasError(c.what)) << c.what;
    EXPECT_TRUE(journal.empty()) << c.what;
    // A refused start does not call the completion callback, yet the runner still goes back to the
    // pool.
    EXPECT_EQ(completions, 0) << c.what;
    EXPECT_TRUE(Idle(seq)) << c.what;
    EXPECT_FALSE(Listed(seq)) << c.what;
  }
}

TEST_F(ActionSequenceTest, APooledRunnerStartsAfreshEachTime) {
  ActionSequence* seq = Runner({"a", "b"});
  Step(seq, 0)->advanceAtTick = 0;
  Step(seq, 1)->advanceAtTick = 0;
  Start(seq, 1);
  Frames(3);
  ASSERT_TRUE(Idle(seq));
  // A copy of the first run's continuation, kept so that it can be called again once the second
  // run has begun.
  const std::function<void()> lateContinuation = Step(seq, 0)->action;
  lateContinuation();  // a step's timer firing after the end plays nothing on the idle object
  EXPECT_EQ(journal.back(), "tick b 0");
  // What the pool does when the template is asked for again.
  seq->sceneObject()->transform.SetParent(static_cast<eng::SceneObject*>(nullptr));
  seq->sceneObject()->SetActive(true);
  journal.clear();
  Start(seq, 2);
  EXPECT_EQ(seq->index, 0);
  EXPECT_FALSE(seq->isEnd);
  lateContinuation();  // nor does it advance the next run
  EXPECT_EQ(seq->index, 0);
  Frames(3);
  EXPECT_EQ(journal, (Journal{"init a count 2 seq", "init b count 2 seq", "play a", "tick a 0", "play b", "tick b 0"}));
  // One completion for each run; the two late calls added none.
  EXPECT_EQ(completions, 2);
}

TEST_F(ActionSequenceTest, TheWaitStepWaitsItsTimePlusTheInstanceShareOrCancelsOnUnbalance) {
  struct Case {
    float delyTime, countAddTime;
    int count;
    bool unbalanced;
    int waitingAfter, endedAfter;  // frames at 60 a second
  };
  // The wait is delyTime + count * countAddTime: 1 + 2 * 0.2 = 1.4 s, or 84 frames, which lies
  // between 82 and 87. Likewise 0.5 s is 30 frames, between 28 and 33. The 0 in the last case
  // means that the cancel comes with the first frame and not inside init.
  const Case cases[] = {
      {1, 0.2f, 2, false, 82, 87},  // 1.4 s
      {0.5f, 0, 0, false, 28, 33},
      {1, 0, 0, true, 0, 1},  // the skill ends at once when the caster is off balance
  };
  for (const Case& c : cases) {
    completions = 0;
    eng::SceneObject* o = eng::SceneObject::Create("Skill_Wait");
    auto* seq = o->Add<ActionSequence>();
    auto* wait = o->Add<ActionDely>();
    wait->delyTime = c.delyTime;
    wait->countAddTime = c.countAddTime;
    wait->isUnbalanceCancel = true;
    seq->options.emplace_back(wait);
    // Set in both directions on each pass, because the cases share one caster.
    caster->unbalanceTime = c.unbalanced ? 1.0f : 0.0f;
    Start(seq, c.count);
    Frames(c.waitingAfter);
    EXPECT_FALSE(seq->isEnd) << c.delyTime << " " << c.count;
    Frames(c.endedAfter - c.waitingAfter);
    EXPECT_TRUE(seq->isEnd) << c.delyTime << " " << c.count;
    EXPECT_EQ(completions, 1);
  }
}

}  // namespace
