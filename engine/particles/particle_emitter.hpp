#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/particles/min_max_value.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/material.hpp"

namespace eng {

struct Sprite;

/// Where particles live once emitted: moving with the emitter, or left behind in the world
/// (projectile trails).
enum class SimulationSpace { Local, World };

/// The area particles start from; directions are in the shape's frame (the emitter's object
/// turned by `rotation`), up (+y) unless the shape says otherwise.
struct ParticleShape {
  enum class Type {
    Point,   // from the centre, straight up
    Cone,    // from a disc of `radius`, up within `angle` degrees either side
    Circle,  // from within `radius` (on its rim when `radius` is the only size), outwards, over `arc` degrees from +x
    Box,     // from within `boxSize`, up
  };
  Type type = Type::Cone;
  float angle = 25;
  float radius = 0;
  float arc = 360;
  Vec3 boxSize{1, 1, 0};
  Vec3 position;
  /// Euler degrees.
  Vec3 rotation;
  /// Directions drawn at random over the full circle instead.
  bool randomDirection = false;
};

/// Particles emitted at once at `time` seconds into the cycle, `cycles` times `interval` apart.
struct ParticleBurst {
  float time = 0;
  int minCount = 10;
  int maxCount = 10;
  int cycles = 1;
  float interval = 0.01f;
};

/// Particles against the 2D physics world: solid colliders on the mask bounce them, and
/// triggers they cross into are reported without stopping them.
struct ParticleCollision {
  bool enabled = false;
  std::uint32_t layerMask = 0xFFFFFFFFu;
  /// Share of the speed into the surface kept as speed out of it, 0..1.
  float bounce = 0.5f;
  /// Share of all speed lost at each bounce, 0..1.
  float dampen = 0;
  /// Share of the particle's lifetime lost at each bounce, 0..1.
  float lifetimeLoss = 0;
  bool reportTriggers = true;
  /// At most this many events are kept per object and frame (the rest only bounce).
  int maxEventsPerObject = 64;
};

/// Where a particle met another object.
struct ParticleCollisionEvent {
  Vec3 intersection;
  Vec3 normal;
  Vec3 velocity;
  bool isTrigger = false;
};

/// A particle system: emission over time and in bursts from a shape, simulation in local or
/// world space under gravity, collision with the physics world, and drawing as textured quads
/// (so both backends show it). Particles advance once a frame after animation, on scaled time.
///
/// Scale is hierarchical: the object's full transform scales where particles start, how fast
/// they go and how big they are; a negative x scale mirrors the emission. Random rolls come
/// from a sequence of the emitter's own, seeded from the game's random source at each play
/// (or from `randomSeed`), so runs with one seed repeat exactly.
///
/// Enabling restarts it when `playOnEnable`; disabling stops it and clears its particles.
/// After each advance with collisions, OnParticleHit(other) runs on every component of the
/// emitter's object once per object hit, in order of first contact; GetCollisionEvents(other)
/// then lists the contacts.
class ParticleEmitter : public Drawable {
 public:
  // Main settings.
  /// Seconds of one emission cycle; kept at 0.05 or more when used.
  float duration = 5;
  bool loop = true;
  float startDelay = 0;
  bool playOnEnable = true;
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  /// 0 seeds each play from the game's random source.
  int randomSeed = 0;
  MinMaxValue startLifetime{5};
  MinMaxValue startSpeed{5};
  MinMaxValue startSize{1};
  /// Degrees, counter-clockwise.
  MinMaxValue startRotation{0};
  Color startColor = Color::White();
  /// Multiplies World gravity (Physics::gravity).
  float gravityModifier = 0;
  // Over lifetime.
  bool colorOverLifetime = false;
  Color endColor{1, 1, 1, 0};
  /// Size factor over the particle's life (0..1); empty keeps the start size.
  AnimCurve sizeOverLifetime;
  // Emission.
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  ParticleShape shape;
  ParticleCollision collision;
  // Drawing.
  /// Drawn on each particle; a soft white dot when none.
  std::shared_ptr<Sprite> sprite;
  BlendMode blendMode = BlendMode::Alpha;

  /// Starts emitting from the cycle's start unless already playing; with `withChildren`, also
  /// every emitter on active objects below.
  void Play(bool withChildren = true);
  /// Stops emitting; particles in flight live on unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  /// Removes every particle at once.
  void Clear(bool withChildren = true);
  /// Emits `count` particles now, playing or not.
  void Emit(int count);
  /// Playing, emitting more later, or holding particles; with `withChildren`, any emitter on
  /// this object or active objects below.
  bool IsAlive(bool withChildren = true) const;
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle (negative during the start delay).
  float time() const { return static_cast<float>(time_); }

  /// The contacts of the last advance with `other`; empty when none.
  const std::vector<ParticleCollisionEvent>& GetCollisionEvents(const SceneObject& other) const;
  /// Appends the contacts with `other` to `out`; returns how many.
  int GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const;

  /// Plays every emitter on `root` and its active descendants.
  static void PlayAll(SceneObject& root);

  /// One simulation step of `dt` seconds (the particle pass calls it each frame).
  void Advance(float dt);
  void Draw(const RenderContext& ctx) override;
  void OnEnabled() override;
  void OnDisabled() override;

  struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;  // units per second, same space
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;
    Color color;
  };
  /// The live particles, for tests and tools.
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  void Restart();
  void Seed();
  void EmitOne(float cycle);
  void RunEmission(float dt);
  void Simulate(float dt);
  bool Collide(Particle& p, Vec3 from, Vec3 to, float dt);
  void Record(SceneObject* other, const ParticleCollisionEvent& e);
  /// Room for at least `entries` objects hit in one advance (and a first batch), each with room
  /// for a few events (done as a colliding system starts, so its first hits allocate nothing).
  void GrowHits(std::size_t entries);
  void SendHits();
  float NextRandom();
  float CycleLength() const;
  /// The most particles its settings can have alive at once.
  std::size_t MostAlive() const;

  std::vector<Particle> particles_;
  double time_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  float emitDebt_ = 0;
  std::vector<int> burstsDone_;
  std::uint32_t rng_ = 1;
  bool seeded_ = false;
  struct Hits {
    Ref<SceneObject> other;
    std::vector<ParticleCollisionEvent> events;
  };
  std::vector<Hits> hits_;  // the first hitCount_ are this advance's; the rest keep their room
  std::size_t hitCount_ = 0;
};

/// {"type": "Cone", "angle": 25, "radius": 0.5, "arc": 360, "boxSize": [1, 1], "position": [0, 0],
///  "rotation": [0, 0, 90], "randomDirection": false}
template <>
struct FieldCodec<ParticleShape> {
  static bool Read(const Json& j, ParticleShape& out, FieldLoadContext& ctx);
};
/// {"time": 0, "count": 10 or [min, max], "cycles": 1, "interval": 0.01}
template <>
struct FieldCodec<ParticleBurst> {
  static bool Read(const Json& j, ParticleBurst& out, FieldLoadContext& ctx);
};
/// {"enabled": true, "layers": [0, "Ground"] or "mask": -1, "bounce": 0.5, "dampen": 0,
///  "lifetimeLoss": 0, "reportTriggers": true, "maxEventsPerObject": 64}
template <>
struct FieldCodec<ParticleCollision> {
  static bool Read(const Json& j, ParticleCollision& out, FieldLoadContext& ctx);
};
/// "Local" or "World".
template <>
struct FieldCodec<SimulationSpace> {
  static bool Read(const Json& j, SimulationSpace& out, FieldLoadContext& ctx);
};

}  // namespace eng
