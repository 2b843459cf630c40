/*
 * Drives the particle emitters and describes their fields to the type registry. Registration takes
 * effect once and also hooks Advance into the AfterFrame phase. From then on each pass copies the
 * list of live emitters and advances them one by one through World::SafeCall. An emitter created
 * during a pass is not in that copy and waits for a later one.
 */
#include "engine/particles/particle_types.hpp"

#include <vector>

#include "engine/assets/type_registry.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scratch.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/render/texture.hpp"

namespace eng {

void ParticlePass::Advance(float scaledDelta) {
  // A snapshot: hit callbacks may create, destroy or disable emitters. Memory of what is
  // destroyed meanwhile stays valid until the end of the frame.
  static ScratchLists<ParticleEmitter*> snapshots;
  auto list = snapshots.Take();
  CopyKeepingRoom(*list, World::LiveOf<ParticleEmitter>());
  for (ParticleEmitter* e : *list) {
    // Asked again for each emitter just before its turn, because a callback from an earlier one
    // may have destroyed or disabled it since the copy was made.
    if (e->IsDestroyed() || !e->Life().live) continue;
    World::SafeCall(e, "particles", [&] { e->Advance(scaledDelta); });
  }
}

void RegisterParticleTypes() {
  static bool done = false;
  if (done) return;
  // Without this flag a second call would add a second hook, and emitters would advance twice a
  // frame.
  done = true;
  TypeRegistry::Register<ParticleEmitter>("ParticleEmitter")
      .Field("duration", &ParticleEmitter::duration)
      .Field("loop", &ParticleEmitter::loop)
      .Field("startDelay", &ParticleEmitter::startDelay)
      .Field("playOnEnable", &ParticleEmitter::playOnEnable)
      .Field("maxParticles", &ParticleEmitter::maxParticles)
      .Field("simulationSpace", &ParticleEmitter::simulationSpace)
      .Field("randomSeed", &ParticleEmitter::randomSeed)
      .Field("startLifetime", &ParticleEmitter::startLifetime)
      .Field("startSpeed", &ParticleEmitter::startSpeed)
      .Field("startSize", &ParticleEmitter::startSize)
      .Field("startRotation", &ParticleEmitter::startRotation)
      .Field("startColor", &ParticleEmitter::startColor)
      .Field("gravityModifier", &ParticleEmitter::gravityModifier)
      .Field("colorOverLifetime", &ParticleEmitter::colorOverLifetime)
      .Field("endColor", &ParticleEmitter::endColor)
      .Field("sizeOverLifetime", &ParticleEmitter::sizeOverLifetime)
      .Field("rateOverTime", &ParticleEmitter::rateOverTime)
      .Field("bursts", &ParticleEmitter::bursts)
      .Field("shape", &ParticleEmitter::shape)
      .Field("collision", &ParticleEmitter::collision)
      .Field("sprite", &ParticleEmitter::sprite)
      .Field("blendMode", &ParticleEmitter::blendMode)
      .Field("sortingOrder", &ParticleEmitter::sortingOrder);
  // The delta is read inside the lambda, so each pass gets the current frame's value and not the
  // one at registration.
  World::AddPhaseHook(FramePhase::AfterFrame, [] { ParticlePass::Advance(Clock::frameDelta); });
}

}  // namespace eng
