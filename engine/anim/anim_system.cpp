/*
 * Runs the per-frame animation pass and wires the module into the engine. RegisterAnimTypes makes
 * the components' fields, the asset types, the animatable properties and the "Say" event known,
 * then hooks Advance into the AfterFrame phase. From there each frame's clock deltas go to every
 * component in the snapshot that is still live.
 */
#include "engine/anim/anim_system.hpp"

#include <vector>

#include "engine/anim/anim_clip.hpp"
#include "engine/anim/anim_controller.hpp"
#include "engine/anim/anim_event_logger.hpp"
#include "engine/anim/anim_properties.hpp"
#include "engine/anim/anim_state_machine.hpp"
#include "engine/anim/clip_player.hpp"
#include "engine/anim/timeline.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scratch.hpp"
#include "engine/core/world.hpp"

namespace eng {

void AnimSystem::Advance(float scaledDelta, float unscaledDelta) {
  // A snapshot: advancing may create, destroy, enable or disable anything. Memory of what is
  // destroyed meanwhile stays valid until the end of the frame.
  static ScratchLists<AnimatedComponent*> snapshots;
  auto list = snapshots.Take();
  const auto& live = World::LiveOf<AnimatedComponent>();
  CopyKeepingRoom(*list, live);
  for (AnimatedComponent* a : *list) {
    // Checked at each turn, since an earlier component's events may have destroyed or disabled
    // this one. A component that goes live after the copy waits for the next pass.
    if (a->IsDestroyed() || !a->Life().live) continue;
    World::SafeCall(a, "animation", [&] { a->AdvanceAnimation(scaledDelta, unscaledDelta); });
  }
}

void RegisterAnimTypes() {
  // A second run would add the hook again and advance every animation twice a frame.
  static bool done = false;
  if (done) return;
  done = true;
  AnimProperties::RegisterBuiltins();
  RegisterAnimClipAssetType();
  RegisterAnimControllerAssetType();
  RegisterTimelineAssetType();
  TypeRegistry::Register<AnimStateMachine>("AnimStateMachine")
      .Field("controller", &AnimStateMachine::controller)
      .Field("speed", &AnimStateMachine::speed)
      .Field("unscaledTime", &AnimStateMachine::unscaledTime);
  TypeRegistry::Register<ClipPlayer>("ClipPlayer")
      .Field("clip", &ClipPlayer::clip)
      .Field("clips", &ClipPlayer::clips)
      .Field("playOnEnable", &ClipPlayer::playOnEnable)
      .Field("speed", &ClipPlayer::speed)
      .Field("unscaledTime", &ClipPlayer::unscaledTime);
  TypeRegistry::Register<Timeline>("Timeline")
      .Field("timeline", &Timeline::timeline)
      .Field("bindings", &Timeline::bindings)
      .Field("playOnEnable", &Timeline::playOnEnable)
      .Field("loop", &Timeline::loop)
      .Field("unscaledTime", &Timeline::unscaledTime);
  TypeRegistry::Register<AnimEventLogger>("AnimEventLogger").Field("label", &AnimEventLogger::label);
  AnimEventLogger::RegisterEvents();
  // The deltas are read each time the hook runs, not when it is added.
  World::AddPhaseHook(FramePhase::AfterFrame, [] { AnimSystem::Advance(Clock::frameDelta, Clock::unscaledDelta); });
}

}  // namespace eng
