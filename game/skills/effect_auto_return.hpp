#pragma once
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/particles/particle_emitter.hpp"

/// Gives a spawned effect back to the object pool once its particles have finished. Added by
/// code to effects that have none; it acts each time its object is enabled, so a pooled effect
/// keeps watching through every reuse.
class EffectAutoReturn : public eng::Component {
 public:
  /// The particle system watched: on the object, else the first among its descendants.
  eng::Ref<eng::ParticleEmitter> particle;

  /// Picks the particle system and starts watching it; an object without one is logged
  /// ("没有粒子组件") and never returned by this component.
  void OnEnabled() override;
  void OnDisabled() override;
  /// Checked after every frame has been drawn.
  void CheckFinished();

 private:
  bool watching_ = false;
};
