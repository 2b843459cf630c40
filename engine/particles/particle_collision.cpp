// ParticleEmitter: collisions with the physics world and the hit calls they make.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

namespace eng {
namespace {

// A bounced particle is put this far off the surface, so its next ray starts outside.
constexpr float kSkin = 0.002f;
// Objects hit in one advance before the list grows (a spark crossing a crowd meets each one's
// triggers), and the events each has room for before its own list grows.
constexpr std::size_t kFirstHitEntries = 64;
constexpr int kFirstEventsPerObject = 8;

float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

bool ParticleEmitter::Collide(Particle& p, Vec3 from, Vec3 to, float dt) {
  const Transform& t = transform();
  const bool local = simulationSpace == SimulationSpace::Local;
  Vec3 a = local ? t.TransformPoint(from) : from;
  Vec3 b = local ? t.TransformPoint(to) : to;
  Vec2 d = (b - a).xy();
  float length = d.Length();
  if (!(length > 1e-6f) || !std::isfinite(length)) return false;
  Vec3 worldVelocity = (b - a) / dt;
  // Kept from cast to cast (main thread only); the loop below records hits and casts no ray.
  static std::vector<RayHit> hits;
  Physics::CastRayAll(a.xy(), d / length, length, collision.layerMask, hits);
  for (const RayHit& hit : hits) {
    // A ray that starts inside a collider reports it at distance 0: the particle is already
    // inside (a trigger it entered earlier, or terrain it was born in), which is no new contact.
    if (hit.distance <= 0) continue;
    ParticleCollisionEvent e{Vec3(hit.point.x, hit.point.y, a.z), Vec3(hit.normal.x, hit.normal.y, 0), worldVelocity,
                             false};
    if (hit.collider && hit.collider->isTrigger) {
      if (collision.reportTriggers) {
        e.isTrigger = true;
        Record(hit.object, e);
      }
      continue;
    }
    Record(hit.object, e);
    Vec2 n = hit.normal;
    Vec2 v = worldVelocity.xy();
    float into = Vec2::Dot(v, n);
    if (into < 0) v -= n * ((1 + Unit(collision.bounce)) * into);
    float keep = 1 - Unit(collision.dampen);
    Vec3 bounced{v.x * keep, v.y * keep, worldVelocity.z * keep};
    Vec3 at{hit.point.x + n.x * kSkin, hit.point.y + n.y * kSkin, b.z};
    if (local) {
      p.position = t.InverseTransformPoint(at);
      p.velocity = t.InverseTransformPoint(at + bounced) - p.position;
    } else {
      p.position = at;
      p.velocity = bounced;
    }
    p.lifetime -= p.lifetime * Unit(collision.lifetimeLoss);
    return true;
  }
  return false;
}

void ParticleEmitter::Record(SceneObject* other, const ParticleCollisionEvent& e) {
  if (!other) return;
  for (std::size_t i = 0; i < hitCount_; ++i)
    if (Hits& h = hits_[i]; h.other.Get() == other) {
      if (static_cast<int>(h.events.size()) < collision.maxEventsPerObject) h.events.push_back(e);
      return;
    }
  // The entries of earlier advances are used again with their event lists' room.
  // Entries come in batches: a crowd of new objects to hit grows the lists a few times, not at
  // each one.
  if (hitCount_ == hits_.size()) GrowHits(hits_.size() * 2);
  Hits& h = hits_[hitCount_++];
  h.other = Ref<SceneObject>(other);
  h.events.clear();
  if (collision.maxEventsPerObject > 0) h.events.push_back(e);
}

void ParticleEmitter::GrowHits(std::size_t entries) {
  entries = std::max(entries, kFirstHitEntries);
  if (hits_.size() >= entries) return;
  const std::size_t events = static_cast<std::size_t>(
      std::clamp(std::min(collision.maxEventsPerObject, kFirstEventsPerObject), 0, std::max(maxParticles, 0)));
  const std::size_t from = hits_.size();
  hits_.resize(entries);
  for (std::size_t i = from; i < entries; ++i) hits_[i].events.reserve(events);
}

void ParticleEmitter::SendHits() {
  Ref<Component> self(this);
  // Handlers may destroy anything, this emitter included; go through handles.
  static ScratchLists<Ref<SceneObject>> otherLists;
  static ScratchLists<Ref<Component>> receiverLists;
  const auto others = otherLists.Take();
  const auto receivers = receiverLists.Take();
  for (std::size_t i = 0; i < hitCount_; ++i) others->push_back(hits_[i].other);
  for (auto& c : sceneObject()->components())
    if (!c->IsDestroyed()) receivers->emplace_back(c.get());
  for (auto& o : *others) {
    for (auto& r : *receivers) {
      if (!self.IsAlive()) return;
      SceneObject* other = o.Get();
      if (!other) break;
      Component* c = r.Get();
      if (!c || !c->IsActiveAndEnabled()) continue;
      World::SafeCall(c, "OnParticleHit", [&] { c->OnParticleHit(*other); });
    }
  }
}

const std::vector<ParticleCollisionEvent>& ParticleEmitter::GetCollisionEvents(const SceneObject& other) const {
  static const std::vector<ParticleCollisionEvent> none;
  for (std::size_t i = 0; i < hitCount_; ++i)
    if (hits_[i].other.Get() == &other) return hits_[i].events;
  return none;
}

int ParticleEmitter::GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const {
  const auto& events = GetCollisionEvents(other);
  out.insert(out.end(), events.begin(), events.end());
  return static_cast<int>(events.size());
}

}  // namespace eng
