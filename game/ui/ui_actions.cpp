/*
 * Keeps a UI node over a world object for a set time, then gives it back to the pool.
 * LookTargetStep does one frame's work; LookTargetPlay loops over it directly, while
 * Action_LookTarget wraps it for ActionPlay's list. Both routines step first, wait for the end of
 * the frame and only then act on the result, so the node stays out through the frame of its last
 * step.
 */
#include "game/ui/ui_actions.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"
#include "game/framework/object_pool.hpp"
#include "game/ui/ui_helper.hpp"

namespace {

// One frame of a look-target action: true once it is done.
bool LookTargetStep(const eng::Ref<eng::SceneObject>& nodeRef, const eng::Ref<eng::SceneObject>& targetRef,
                    eng::Vec3 plusPoint, float& time) {
  eng::SceneObject* t = targetRef.Get();
  if (!t) return true;
  // Counts down the caller's own variable: 0.05 at 0.02 a frame goes 0.03, 0.01, -0.01, so the
  // third step is the last.
  time -= eng::Clock::frameDelta;
  eng::Vec2 q;
  eng::SceneObject* n = nodeRef.Get();
  // When there is no screen point the node stays where it is, but its time still runs.
  if (n && UIHelper::SceneToScreen(t->transform.position(), q)) {
    // Through the node's canvas and parent, so the scale factor of any screen size counts.
    const eng::Vec3 world = UIHelper::ScreenToUiWorld(*n, q);
    eng::Vec3 local = n->transform.parent() ? n->transform.parent()->InverseTransformPoint(world) : world;
    local.z = n->transform.localPosition.z;
    n->transform.SetLocalPosition(local + plusPoint);
  }
  return time <= 0;
}

}  // namespace

UIActions::Action UIActions::Action_LookTarget(eng::SceneObject* node, eng::SceneObject* target, eng::Vec3 plusPoint,
                                               float time) {
  const eng::Ref<eng::SceneObject> nodeRef(node), targetRef(target);
  // Mutable, because the lambda's own copy of time has to keep its countdown between calls.
  return [nodeRef, targetRef, plusPoint, time](ActionData& data) mutable {
    data.isBool = LookTargetStep(nodeRef, targetRef, plusPoint, time);
  };
}

eng::Routine UIActions::LookTargetPlay(eng::SceneObject* node, eng::SceneObject* target, eng::Vec3 plusPoint,
                                       float time) {
  // The routine sleeps between frames, and either object may be destroyed meanwhile, so the raw
  // pointers are not used after this.
  const eng::Ref<eng::SceneObject> ref(node), targetRef(target);
  for (;;) {
    const bool done = LookTargetStep(ref, targetRef, plusPoint, time);
    co_await eng::EndOfFrame();
    if (done) {
      if (eng::SceneObject* o = ref.Get()) ObjectPool::Return(o);
      co_return;
    }
  }
}

eng::Routine UIActions::ActionPlay(eng::SceneObject* node, std::vector<Action> actions) {
  const eng::Ref<eng::SceneObject> ref(node);
  ActionData data;
  for (;;) {
    // An empty list leaves this true, and the node goes back after one frame.
    bool allDone = true;
    for (Action& a : actions) {
      // Cleared so that one action's true is not taken for the next one's answer.
      data.isBool = false;
      if (a) a(data);
      // Finished actions still run on each pass until the slowest is done.
      allDone = allDone && data.isBool;
    }
    co_await eng::EndOfFrame();
    if (allDone) {
      if (eng::SceneObject* o = ref.Get()) ObjectPool::Return(o);
      co_return;
    }
  }
}
