#pragma once
#include <functional>
#include <memory>
#include <vector>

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
  /// Calls `f` on a component, logging (once per component and hook) what it throws. A failed
  /// assertion is not the component's failure and passes through.
  static void SafeCall(Component* c, const char* hook, const std::function<void()>& f);
  /// Drops queues (tests). Phase hooks stay: modules add them once, at type registration.
  static void ResetForTests();
};

}  // namespace eng
