#include "game/skills/action_hide.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/step_support.hpp"

namespace {

// True when hiding `o` would switch off the runner of `step`.
bool HoldsRunner(const ActionBase& step, const eng::SceneObject* o) {
  const ActionSequence* s = step.seq.Get();
  if (!s) s = o->GetInParent<ActionSequence>();
  if (!s) return false;
  for (const eng::SceneObject* p = s->sceneObject(); p; p = p->parent())
    if (p == o) return true;
  return false;
}

}  // namespace

void ActionHide::init(CharacterEntity*, std::shared_ptr<SkillBase>, const ActionTargets&, float) {
  // The neck bone of the first target was looked up here once and never read; no target needed.
  isPlay = false;
  nowTime = timeCount + plusCount * static_cast<float>(count);
}

void ActionHide::Play() {
  eng::SceneObject* o = sceneObject();
  if (HoldsRunner(*this, o)) {
    step_support::LogContentError(*this, "hiding the runner's own object would stop the skill; not hidden");
    ActionEnd();
    return;
  }
  isPlay = true;
  o->SetActive(false);
}

void ActionHide::UpTime(float time, int) {
  if (time == 0) time = eng::Clock::frameDelta;
  nowTime -= time;
  if (nowTime > 0) return;
  sceneObject()->SetActive(true);
  if (!_isBreak) ActionEnd();
}
