#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/name.hpp"

namespace eng {

class SceneObject;
class Transform;
class Collider;
struct Routine;
struct ParticleHit;

/// The registered name of a component type; empty when unregistered.
const std::string& RegisteredTypeName(const std::type_info& type);
/// Whether components of `type` take trigger stay events: false only for a registered type
/// known to keep the empty base hook.
bool RegisteredTakesStay(const std::type_info& type);
/// Whether components of `type` take any trigger event: false only for a registered type
/// known to keep all three empty base hooks.
bool RegisteredTakesTriggers(const std::type_info& type);

/// Base of every behaviour on a scene object. Override the hooks you need. Hooks run on the
/// main thread; each may create, destroy, enable or disable objects (the engine iterates
/// snapshots), but a physics callback must not create or destroy bodies' colliders directly.
class Component : public EngineObject {
 public:
  Component() = default;
  ~Component() override;

  SceneObject* sceneObject() const { return owner_; }
  Transform& transform() const;
  /// The registered type name ("SpriteView"); empty for unregistered types.
  const std::string& TypeName() const;

  bool IsEnabled() const { return enabled_; }
  /// Runs OnEnabled/OnDisabled when this changes the component's live state.
  void SetEnabled(bool on);
  /// Enabled, on an object active in the tree, and not destroyed.
  bool IsActiveAndEnabled() const;

  /// Lower runs earlier within each dispatch; ties keep scene order. The game manager uses it
  /// to run before everything else.
  virtual int ExecutionOrder() const { return 0; }

  // Hooks, in lifetime order.
  /// Once, when the object is first active in the tree (scene load, spawn, first activation).
  virtual void OnCreate() {}
  /// Each time the component becomes live (enabled on an active object).
  virtual void OnEnabled() {}
  /// Once, before the first OnFixedStep or OnFrame after it first became live.
  virtual void OnFirstFrame() {}
  /// Each fixed step of `Clock::fixedDelta` scaled seconds, before the physics step.
  virtual void OnFixedStep() {}
  /// Once a frame, also at time scale 0.
  virtual void OnFrame() {}
  /// Once a frame after routines and animation.
  virtual void OnLateFrame() {}
  /// When it stops being live; also on destroy when it was live.
  virtual void OnDisabled() {}
  /// On destroy, for every component, live or not: the place to unwind registrations.
  virtual void OnDestroyed() {}

  // Physics and particle events, dispatched after the physics step.
  virtual void OnTriggerBegin(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerEnd(Collider& other) {}
  virtual void OnContactBegin(Collider& other) {}
  virtual void OnContactEnd(Collider& other) {}
  virtual void OnParticleHit(SceneObject& other) {}
  /// For a component whose trigger hooks act only on colliders of some tags: those tags, so
  /// the physics world can skip pairs nobody acts on. Null (any collider) by default.
  virtual const std::vector<Name>* TriggerTags() const { return nullptr; }

  /// Starts a routine hosted by this component; it runs to its first wait now and ends when
  /// it returns, is stopped, or this component is destroyed or its object deactivated.
  void StartRoutine(Routine routine);
  /// Stops every routine this component hosts.
  void StopAllRoutines();

  // Engine internals.
  struct LifeState {
    bool created = false;
    bool live = false;     // OnEnabled ran without a matching OnDisabled
    bool started = false;  // OnFirstFrame ran
  };
  LifeState& Life() { return life_; }
  void AttachTo(SceneObject* owner) { owner_ = owner; }
  void MarkDestroyedInternal() { MarkDestroyed(); }
  /// Whether this is one of the kinds World::LiveOf keeps lists of (`kind` 0..63), worked out
  /// by `test` the first time a list asks and remembered, so rebuilding a list casts nothing.
  bool IsKindInternal(unsigned kind, bool (*test)(const Component&)) {
    const std::uint64_t bit = std::uint64_t{1} << kind;
    if (!(kindKnown_ & bit)) {
      kindKnown_ |= bit;
      if (test(*this)) {
        kindIs_ |= bit;
        ++KnownOfKindInternal(kind);
      }
    }
    return (kindIs_ & bit) != 0;
  }
  /// Components still in existence found to be of LiveOf kind `kind`: a live list with room for
  /// them all never grows when idle ones (pooled effects) come back.
  static std::size_t& KnownOfKindInternal(unsigned kind);
  /// Counts this component among those ever collected live, once; they are counted as KnownLive.
  void NoteSeenLiveInternal() {
    if (seenLive_) return;
    seenLive_ = true;
    ++KnownLiveInternal();
  }
  /// Components still in existence that have been collected live at least once.
  static std::size_t& KnownLiveInternal();
  /// Routines this component hosts that have not stopped, kept by the scheduler so that
  /// destroying a component that hosts none (most) does not look through every routine.
  std::uint32_t& HostedRoutinesInternal() { return hostedRoutines_; }

  /// Whether stay events are worth sending here (RegisteredTakesStay), asked once: a sensor's
  /// object hears one per touching pair every step, and most of its components ignore them.
  bool TakesStayInternal() {
    if (!stayKnown_) {
      stayKnown_ = true;
      takesStay_ = RegisteredTakesStay(typeid(*this));
    }
    return takesStay_;
  }
  /// Whether any trigger event is worth sending here (RegisteredTakesTriggers), asked once.
  bool TakesTriggersInternal() {
    if (!triggersKnown_) {
      triggersKnown_ = true;
      takesTriggers_ = RegisteredTakesTriggers(typeid(*this));
    }
    return takesTriggers_;
  }

 private:
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool stayKnown_ = false;
  bool takesStay_ = true;
  bool triggersKnown_ = false;
  bool takesTriggers_ = true;
  LifeState life_;
  bool seenLive_ = false;
  std::uint32_t hostedRoutines_ = 0;
  std::uint64_t kindKnown_ = 0;
  std::uint64_t kindIs_ = 0;
};

}  // namespace eng
