#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/assert.hpp"
#include "engine/core/component.hpp"

namespace eng {

class Component;
class SceneObject;

/// Points in the frame where engine modules plug in their work, so the core stays unaware of
/// physics, animation and drawing. The order is fixed by the main loop (engine/app/app.cpp).
enum class FramePhase {
  Input,        // input devices and UI pointer events
  PhysicsStep,  // after components' OnFixedStep, once per fixed step
  AfterFrame,   // after OnFrame and routines: animation, particles
  Render,       // drawing
  EndOfFrame,   // after end-of-frame routines
};

/// Hook dispatch and deferred work of the live scenes. Main thread only: the dispatch entry
/// points assert it.
class World {
 public:
  static void AddPhaseHook(FramePhase phase, std::function<void()> hook);
  static void RunPhase(FramePhase phase);

  static void RunFirstFrames();
  static void DispatchFixedStep();
  static void DispatchFrame();
  static void DispatchLateFrame();
  /// Destroys objects queued by DestroyLater.
  static void CommitDestroys();
  /// Frees objects and components destroyed this frame.
  static void FreeGraveyard();

  static void QueueFirstFrame(Component* c);
  static void QueueDestroy(SceneObject* o);
  static void Bury(std::unique_ptr<SceneObject> o);
  static void Bury(std::unique_ptr<Component> c);
  /// Any change to which components are live invalidates the dispatch snapshot.
  static void MarkStructureChanged();

  /// Live components in dispatch order (execution order, then hierarchy order).
  static const std::vector<Component*>& LiveComponents();
  /// Changes each time LiveComponents is collected anew, so lists derived from it can tell
  /// when they are stale.
  static std::uint64_t LiveGeneration();
  /// The live components that are a T, in dispatch order; found again only when the live set
  /// changed. A hook may change it, so walk a copy when calling out.
  template <class T>
  static const std::vector<T*>& LiveOf();
  /// Collects every live list now, so their storage has room for all that is live this moment:
  /// objects made ahead and put away at once (a pool's reserve) find room when they come back.
  static void NoteLive();
  /// Calls `f` on a component, logging (once per component and hook) what it throws. A failed
  /// assertion is not the component's failure and passes through.
  template <class F>
  static void SafeCall(Component* c, const char* hook, F&& f) {
    try {
      f();
    } catch (const AssertionFailure&) {
      throw;  // a programmer error under a test's throwing handler, not a component's failure
    } catch (...) {
      ReportFailure(c, hook, std::current_exception());
    }
  }
  /// Drops queues (tests). Phase hooks stay: modules add them once, at type registration.
  static void ResetForTests();

 private:
  static void ReportFailure(Component* c, const char* hook, const std::exception_ptr& error);
  /// A fresh kind number for one LiveOf list, whose `collect` NoteLive calls; asserts past the
  /// 64 a component can remember.
  static unsigned NextLiveKind(void (*collect)());
};

template <class T>
const std::vector<T*>& World::LiveOf() {
  static_assert(std::is_base_of_v<Component, T>, "LiveOf lists components");
  static std::vector<T*> list;
  static std::uint64_t generation = 0;  // LiveGeneration starts at 1
  static const unsigned kind = NextLiveKind([] { LiveOf<T>(); });
  const std::vector<Component*>& live = LiveComponents();
  if (generation != LiveGeneration()) {
    list.clear();
    // Each component is cast once in its life, not at every rebuild.
    constexpr auto isT = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    for (Component* c : live)
      if (c->IsKindInternal(kind, isT)) list.push_back(static_cast<T*>(c));
    // Room for every T known to exist, live or not (and a half more, as new ones come).
    if (const std::size_t known = Component::KnownOfKindInternal(kind); list.capacity() < known)
      list.reserve(known + known / 2);
    generation = LiveGeneration();
  }
  return list;
}

}  // namespace eng
