/*
 * Runs a particle system's life: starting, stopping, emission, motion and random rolls. Each
 * Advance first ages and moves the particles already there, then emits, so a new particle first
 * moves in the next Advance; hit calls go out last. Restart sets up the clock, the emission debt
 * and the burst counts, and RunEmission does nothing until it has run. Emission by rate, by burst
 * or through Emit ends in EmitOne, which enforces maxParticles.
 */
#include "engine/particles/particle_emitter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics.hpp"

namespace eng {
namespace {

// Keeps a stalled frame from emitting more than this many cycles' worth.
constexpr int kMaxCyclesPerAdvance = 4;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

float ParticleEmitter::NextRandom() {
  if (!seeded_) Seed();
  // xorshift32: the emitter's own sequence, so particles never shift the game's rolls.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Uses the top 24 bits. Both 0 and 1 can come out, so a caller that turns a roll into an index
  // must allow for exactly 1.
  return static_cast<float>(rng_ >> 8) / 16777215.0f;
}

// Never 0, so callers can divide by it.
float ParticleEmitter::CycleLength() const { return std::max(0.05f, Finite(duration, 5)); }

std::size_t ParticleEmitter::MostAlive() const {
  const double life = std::max(0.001f, Finite(startLifetime.Largest(), 1));
  const double length = CycleLength();
  const double rate = std::max(0.0f, Finite(rateOverTime, 0));
  double burst = 0;
  for (const ParticleBurst& b : bursts) burst += std::max({0, b.minCount, b.maxCount}) * std::max(1, b.cycles);
  // A looping system's particles outlive their cycle: bursts of every cycle they span are alive.
  const double cycles = loop ? std::ceil(life / length) + 1 : 1;
  // One-shot systems emit by rate for one cycle at most, hence the shorter of life and length. The
  // defaults (rate 10, life 5, looping, no bursts) give 10 * 5 + 2 = 52.
  const double most = rate * (loop ? life : std::min(life, length)) + 2 + burst * cycles;
  return static_cast<std::size_t>(std::clamp(most, 0.0, static_cast<double>(std::max(0, maxParticles))));
}

void ParticleEmitter::Restart() {
  // Room for all it can hold, so a pooled system's buffer never grows while it plays.
  particles_.reserve(MostAlive());
  // The delay is a negative clock: a delay of 2 starts at -2, and emission begins once the clock
  // passes 0.
  time_ = -std::max(0.0f, Finite(startDelay, 0));
  playing_ = true;
  emitting_ = true;
  emitDebt_ = 0;
  burstsDone_.assign(bursts.size(), 0);
  // Even 0 makes the first batch, since GrowHits raises the request to its minimum.
  if (collision.enabled) GrowHits(0);
  // Seeded at the first roll, so settings made right after enabling (randomSeed) still count.
  seeded_ = false;
}

void ParticleEmitter::Seed() {
  rng_ = randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed) : Random::NextU32();
  if (rng_ == 0) rng_ = 0x6d2b79f5u;  // xorshift never leaves 0
  seeded_ = true;
}

void ParticleEmitter::Play(bool withChildren) {
  if (withChildren) {
    // The list already holds the emitters below, so each is played without its own children.
    for (ParticleEmitter* e : sceneObject()->GetAllInChildren<ParticleEmitter>()) e->Play(false);
    return;
  }
  // playing_ stays true while the last particles of a finished one-shot fly on, so Play does
  // nothing until Advance finds none left.
  if (!playing_) Restart();
}

void ParticleEmitter::Stop(bool withChildren, bool clear) {
  if (withChildren) {
    for (ParticleEmitter* e : sceneObject()->GetAllInChildren<ParticleEmitter>()) e->Stop(false, clear);
    return;
  }
  playing_ = false;
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::Clear(bool withChildren) {
  if (withChildren) {
    for (ParticleEmitter* e : sceneObject()->GetAllInChildren<ParticleEmitter>()) e->Clear(false);
    return;
  }
  particles_.clear();
}

bool ParticleEmitter::IsAlive(bool withChildren) const {
  if (!withChildren) return playing_ || !particles_.empty();
  // Asked every frame of every pooled effect: no list is built.
  return sceneObject()->VisitInChildren<ParticleEmitter>([](const ParticleEmitter& e) { return e.IsAlive(false); });
}

void ParticleEmitter::PlayAll(SceneObject& root) {
  for (ParticleEmitter* e : root.GetAllInChildren<ParticleEmitter>()) e->Play(false);
}

void ParticleEmitter::OnEnabled() {
  particles_.clear();
  playing_ = emitting_ = false;
  if (playOnEnable) Restart();
}

void ParticleEmitter::OnDisabled() { Stop(false, true); }

void ParticleEmitter::Emit(int count) {
  // Clamped because the clock is negative during the start delay; curves are then read at their
  // start.
  float cycle = static_cast<float>(std::clamp(time_ / CycleLength(), 0.0, 1.0));
  for (int i = 0; i < count; ++i) EmitOne(cycle);
}

void ParticleEmitter::EmitOne(float cycle) {
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  // A point and a direction in the shape's frame.
  Vec3 at;
  Vec3 dir{0, 1, 0};
  switch (shape.type) {
    case ParticleShape::Type::Point: break;
    case ParticleShape::Type::Cone: {
      at.x = (NextRandom() * 2 - 1) * shape.radius;
      float a = (NextRandom() * 2 - 1) * Finite(shape.angle, 0) * kDeg2Rad;
      dir = {-std::sin(a), std::cos(a), 0};
      break;
    }
    case ParticleShape::Type::Circle: {
      float a = NextRandom() * Finite(shape.arc, 360) * kDeg2Rad;
      // The square root spreads points evenly over the area: a roll of 0.25 lands at half the
      // radius, which encloses a quarter of the disc.
      float r = std::sqrt(NextRandom()) * shape.radius;
      dir = {std::cos(a), std::sin(a), 0};
      at = dir * r;
      break;
    }
    case ParticleShape::Type::Box:
      at = {(NextRandom() - 0.5f) * shape.boxSize.x, (NextRandom() - 0.5f) * shape.boxSize.y,
            (NextRandom() - 0.5f) * shape.boxSize.z};
      break;
  }
  if (shape.randomDirection) {
    float a = NextRandom() * 2 * kPi;
    dir = {std::cos(a), std::sin(a), 0};
  }
  Quat turn = Quat::Euler(shape.rotation);
  // The offset is added after the turn, so the shape's rotation does not move its position.
  at = shape.position + turn * at;
  dir = turn * dir;

  Particle p;
  // Each setting takes one roll even when it is constant, so changing its mode does not shift
  // later rolls of a seeded run. The order of these calls matters for the same reason.
  p.lifetime = std::max(0.001f, Finite(startLifetime.Evaluate(NextRandom(), cycle), 1));
  float speed = Finite(startSpeed.Evaluate(NextRandom(), cycle), 0);
  p.size = std::max(0.0f, Finite(startSize.Evaluate(NextRandom(), cycle), 1));
  p.rotation = Finite(startRotation.Evaluate(NextRandom(), cycle), 0);
  p.color = startColor;
  if (simulationSpace == SimulationSpace::World) {
    // The whole transform places, speeds and sizes the particle, mirrors included.
    const Transform& t = transform();
    p.position = t.TransformPoint(at);
    // Subtracting two transformed points cancels the translation and keeps rotation, scale and
    // mirroring.
    p.velocity = t.TransformPoint(at + dir * speed) - p.position;
    Vec3 s = t.lossyScale();
    p.size *= (std::abs(s.x) + std::abs(s.y)) * 0.5f;
  } else {
    p.position = at;
    p.velocity = dir * speed;
  }
  particles_.push_back(p);
}

void ParticleEmitter::RunEmission(float dt) {
  if (!playing_ || !emitting_) return;
  const double length = CycleLength();
  double to = time_ + dt;
  double from = time_;
  time_ = to;
  if (to <= 0) return;  // still in the start delay
  // Only the part of the step after the delay emits: from -0.1 with dt 0.3, that is 0.2 seconds.
  from = std::max(from, 0.0);
  // Bursts may be set after the play began (a component added, then configured).
  if (burstsDone_.size() != bursts.size()) burstsDone_.resize(bursts.size(), 0);
  float rate = std::max(0.0f, Finite(rateOverTime, 0));
  for (int cycle = 0; cycle < kMaxCyclesPerAdvance; ++cycle) {
    double end = std::min(to, length);
    float point = static_cast<float>(from / length);
    // The debt carries fractions between steps: at rate 10, steps of 0.25 s add 2.5 each, so the
    // first emits 2 and the second 3.
    emitDebt_ += rate * static_cast<float>(end - from);
    int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    int count = static_cast<int>(std::min<double>(std::floor(emitDebt_), room));
    // At the particle cap the debt is dropped, so no backlog pours out when room returns.
    emitDebt_ = count < room ? emitDebt_ - static_cast<float>(count) : 0.0f;
    for (int i = 0; i < count; ++i) EmitOne(point);
    for (std::size_t b = 0; b < bursts.size(); ++b) {
      const ParticleBurst& burst = bursts[b];
      int cycles = std::max(1, burst.cycles);
      while (burstsDone_[b] < cycles) {
        double at = burst.time + burstsDone_[b] * static_cast<double>(std::max(0.0f, burst.interval));
        if (at >= length) {
          burstsDone_[b] = cycles;  // bursts past the cycle's end never fire
          break;
        }
        if (at > end) break;
        ++burstsDone_[b];
        int lo = std::max(0, burst.minCount), hi = std::max(lo, burst.maxCount);
        // The min covers a roll of exactly 1: counts 10 to 12 would otherwise give 13.
        int n = lo + static_cast<int>(
                         std::min<float>(NextRandom() * static_cast<float>(hi - lo + 1), static_cast<float>(hi - lo)));
        float burstPoint = static_cast<float>(at / length);
        for (int i = 0; i < n; ++i) EmitOne(burstPoint);
      }
    }
    if (to < length) return;
    if (!loop) {
      // playing_ stays set here; Advance clears it when the last particle is gone.
      emitting_ = false;
      time_ = length;
      return;
    }
    // Carries the overshoot into the next cycle: with length 5, a step to 5.2 emits up to 5, then
    // from 0 to 0.2.
    to -= length;
    from = 0;
    time_ = to;
    burstsDone_.assign(bursts.size(), 0);
  }
  time_ = std::fmod(time_, length);  // the rest of a stalled frame is dropped
}

void ParticleEmitter::Simulate(float dt) {
  const Transform& t = transform();
  Vec3 gravity = Vec3(Physics::gravity()) * Finite(gravityModifier, 0);
  if (simulationSpace == SimulationSpace::Local) {
    Vec3 origin = t.position();
    gravity = t.InverseTransformPoint(origin + gravity) - t.InverseTransformPoint(origin);
  }
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    Vec3 next = p.position + p.velocity * dt;
    // On a bounce Collide has already set the position and velocity, so `next` must not overwrite
    // them; the rest of the step's travel is dropped.
    if (collision.enabled && Collide(p, p.position, next, dt)) continue;
    p.position = next;
  }
  // Runs after the loop so that a particle whose lifetime a bounce cut below its age also goes in
  // this step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEmitter::Advance(float dt) {
  // Reset before the dt check, so even a step of 0 seconds forgets the earlier contacts.
  hitCount_ = 0;
  if (!std::isfinite(dt) || dt <= 0) return;
  Simulate(dt);
  RunEmission(dt);
  if (!emitting_ && particles_.empty()) playing_ = false;
  // Must stay last: a handler may destroy this emitter, so no member may be touched afterwards.
  if (hitCount_ > 0) SendHits();
}

}  // namespace eng
