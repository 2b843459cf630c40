#include "game/skills/action_sequence.hpp"

#include <exception>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/skill_base.hpp"

namespace {

std::string NameOf(const eng::Component& c) {
  const eng::SceneObject* o = c.sceneObject();
  return o ? o->name : std::string("?");
}

}  // namespace

bool ActionSequence::init(CharacterEntity* chess, std::shared_ptr<SkillBase> _skill, std::function<void()> endAction,
                          int count, const ActionTargets& targets, float hitDmg) {
  const char* refused = !chess              ? "no caster"
                        : !_skill           ? "no skill to cast"
                        : !_skill->HasRow() ? "a skill without a table row"
                                            : nullptr;
  if (refused) {
    eng::LogError("ActionSequence " + NameOf(*this) + ": " + refused + ", nothing starts");
    isEnd = true;
    action = nullptr;
    GoIdle();
    return false;
  }

  index = 0;
  isEnd = false;
  stepTicks_ = 0;
  action = std::move(endAction);
  // Continuations are tied to this run: one that fires late (a step's delayed action after the
  // run was skipped) cannot advance the pooled object's next run.
  const int run = ++runCount_;
  eng::Ref<ActionSequence> me(this);
  for (const eng::Ref<ActionBase>& ref : options) {
    ActionBase* step = ref.Get();
    if (!step) continue;  // a step destroyed by other code is skipped, as Play skips it
    step->_isBreak = step->isBreak;
    step->action = [me, run] {
      ActionSequence* s = me.Get();
      if (s && s->runCount_ == run) s->Next();
    };
    step->count = count;
    step->init(chess, _skill, targets, hitDmg);
    if (isEnd) return true;
    step->seq = this;
  }
  Play();
  // A run that ended inside Play stays off the lists: its object is already idle.
  if (isEnd) return true;
  OnUpdateFunc(true);
  OnFixedUpdateFunc(true);
  return true;
}

void ActionSequence::Play() {
  if (index >= 0 && index < static_cast<int>(options.size())) {
    if (ActionBase* step = options[static_cast<std::size_t>(index)].Get()) {
      step->Play();
    } else {
      Next();  // a missing step is passed over rather than holding the skill for ever
    }
  } else {
    End();
  }
}

void ActionSequence::Next() {
  if (isEnd) return;  // nothing plays on an idle object
  ++index;
  stepTicks_ = 0;
  Play();
}

void ActionSequence::End() {
  if (isEnd) return;
  // Marked first, so a completion action that ends the run again finds it over.
  isEnd = true;
  if (std::function<void()> done = action) done();
  GoIdle();
}

void ActionSequence::GoIdle() {
  if (isDestroy) {
    eng::DestroyLater(sceneObject());
  } else {
    ObjectPool::Return(sceneObject());
  }
  OnUpdateFunc(false);
  OnFixedUpdateFunc(false);
}

ActionBase* ActionSequence::GetNowAction() const {
  if (index < 0 || index >= static_cast<int>(options.size())) return nullptr;
  return options[static_cast<std::size_t>(index)].Get();
}

void ActionSequence::UpdateFunc() { Tick(false, eng::Clock::frameDelta); }

void ActionSequence::FixedUpdateFunc() { Tick(true, eng::Clock::fixedDelta); }

void ActionSequence::Tick(bool fixedStep, float time) {
  if (isEnd) return;
  isTest = false;
  ActionBase* step = GetNowAction();
  if (!step || step->isFixed != fixedStep) return;
  const int at = index;
  try {
    step->UpTime(time, stepTicks_);
  } catch (...) {
    eng::LogError("ActionSequence " + NameOf(*this) + ": step " + std::to_string(at) + " (" + step->TypeName() +
                  ") failed and ends the skill: " + eng::ExceptionText(std::current_exception()));
    End();
    return;
  }
  // A step that advanced has had its count reset by Next.
  if (!isEnd && index == at) ++stepTicks_;
}
