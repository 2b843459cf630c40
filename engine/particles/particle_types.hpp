#pragma once

namespace eng {

/// The particle pass: once a frame, after the animation pass, every live ParticleEmitter
/// advances by the frame's scaled seconds, in dispatch order.
class ParticlePass {
 public:
  static void Advance(float scaledDelta);
};

/// Registers ParticleEmitter and its fields, and hooks the particle pass into the main loop's
/// AfterFrame phase. Called once from RegisterEngineTypes.
void RegisterParticleTypes();

}  // namespace eng
