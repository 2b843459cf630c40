#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"

namespace eng {
namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

bool InMask(const b2Fixture* f, std::uint32_t mask) { return (mask >> f->GetFilterData().categoryBits) & 1u; }

bool Holds(const b2AABB& box, b2Vec2 p) {
  return p.x >= box.lowerBound.x && p.x <= box.upperBound.x && p.y >= box.lowerBound.y && p.y <= box.upperBound.y;
}

// One walk of the broad phase per ray: each fixture whose box the ray meets is cast against,
// and tested for holding the ray's start (Box2D reports no crossing for a ray leaving a solid
// shape), so no second query is needed for that.
struct RayCollector {
  struct Best {
    Collider* collider;
    b2Vec2 point, normal;
    float fraction;
  };
  std::uint32_t mask = kAllLayers;
  const b2BroadPhase* broadPhase = nullptr;
  const b2DynamicTree* staticTree = nullptr;  // walked instead of the broad phase when set
  // Reused from cast to cast, so a cast allocates only when it crosses more colliders than any
  // before it. A ray crosses few colliders, so a linear search beats a map here.
  std::vector<Best> hits;
  std::vector<Collider*> inside;  // solid colliders holding the start, offered after the walk
  // Set for a yes-or-no cast: the walk stops at the first collider met whose tag this takes.
  bool (*accept)(const Name& tag) = nullptr;
  bool accepted = false;
  // The ray of the last walk: its segment, its unit direction and its length.
  b2RayCastInput ray;
  Vec2 dir;
  float length = 0;

  void Offer(Collider* c, b2Vec2 point, b2Vec2 normal, float fraction) {
    for (Best& h : hits)
      if (h.collider == c) {
        if (fraction < h.fraction) h = {c, point, normal, fraction};
        return;
      }
    hits.push_back({c, point, normal, fraction});
  }
  // Called by the broad phase for each fixture box the ray meets; returning the input's
  // fraction keeps the whole ray.
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    b2Fixture* f = nullptr;
    int32 child = 0;  // every static proxy is a fixture's only child
    if (staticTree) {
      f = static_cast<b2Fixture*>(staticTree->GetUserData(proxyId));
    } else {
      auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      f = proxy->fixture;
      child = proxy->childIndex;
    }
    Collider* c = ColliderOf(f);
    if (!c || !InMask(f, mask)) return input.maxFraction;
    if (accept && !accept(c->sceneObject() ? c->sceneObject()->tag : Name())) return input.maxFraction;
    const auto type = f->GetType();
    // A polygon holds only points of its own box, which is grown by the polygon's skin (far
    // more than any rounding) and far cheaper to test first.
    const bool holds = type != b2Shape::e_edge && type != b2Shape::e_chain &&
                       (type != b2Shape::e_polygon || Holds(f->GetAABB(child), input.p1)) && f->TestPoint(input.p1);
    b2RayCastOutput output;
    if (accept) {
      accepted = holds || f->RayCast(&output, input, child);
      return accepted ? 0.0f : input.maxFraction;  // 0 ends the walk
    }
    if (holds) inside.push_back(c);
    if (f->RayCast(&output, input, child)) {
      const float fraction = output.fraction;
      Offer(c, (1.0f - fraction) * input.p1 + fraction * input.p2, output.normal, fraction);
    }
    return input.maxFraction;
  }
};

// Fixtures whose boxes meet an area, each handed to `test` once.
template <class F>
void QueryArea(const b2AABB& box, F test) {
  struct Cb : b2QueryCallback {
    F* fn;
    bool ReportFixture(b2Fixture* f) override {
      (*fn)(f);
      return true;
    }
  } cb;
  cb.fn = &test;
  PhysicsWorld::Get().world().QueryAABB(&cb, box);
}

std::vector<Collider*> SortedUnique(std::vector<Collider*> list) {
  std::sort(list.begin(), list.end(), [](Collider* a, Collider* b) { return a->serial() < b->serial(); });
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

std::vector<Collider*> OverlapShape(const b2Shape& shape, std::uint32_t mask) {
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, identity, 0);
  std::vector<Collider*> found;
  QueryArea(box, [&](b2Fixture* f) {
    Collider* c = ColliderOf(f);
    if (!c || !InMask(f, mask)) return;
    const b2Shape* other = f->GetShape();
    for (int32 child = 0; child < other->GetChildCount(); ++child)
      if (b2TestOverlap(&shape, 0, other, child, identity, f->GetBody()->GetTransform())) {
        found.push_back(c);
        return;
      }
  });
  return SortedUnique(std::move(found));
}

// The static proxies near some casts, from KeepStaticNear.
struct NearStatic {
  b2AABB box;
  std::uint64_t staticChanges = 0;
  bool kept = false;
  std::vector<int32> proxies;

  // The ray must stay a little inside the box, so no rounding of a shape's box can leave out
  // a shape it crosses.
  bool Holds(const b2RayCastInput& ray, std::uint64_t changes) const {
    constexpr float kInside = 0.01f;
    auto in = [this](b2Vec2 p) {
      return p.x >= box.lowerBound.x + kInside && p.x <= box.upperBound.x - kInside &&
             p.y >= box.lowerBound.y + kInside && p.y <= box.upperBound.y - kInside;
    };
    return kept && changes == staticChanges && in(ray.p1) && in(ray.p2);
  }
};
NearStatic& Near() {
  static NearStatic near;  // main thread only
  return near;
}

// Walks the tree for one ray; null when the ray is one that finds nothing. `near` casts whose
// ray lies in the kept box offer the kept proxies instead: a fixture the ray crosses or starts
// in has its box around that point, so it is among them, and every callback sees the same
// whole ray, so the hits are the same.
RayCollector* WalkRay(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask, bool staticOnly,
                      bool (*accept)(const Name&), bool near = false) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(length) || length <= 0) return nullptr;
  const Vec2 dir = direction.Normalized();
  if (dir.SqrLength() == 0) return nullptr;
  const float len = !(length <= Physics::kMaxRayLength) ? Physics::kMaxRayLength : length;

  PhysicsWorld& w = PhysicsWorld::Get();
  w.FlushDirty();
  static RayCollector rays;  // main thread only, like every query here
  rays.hits.clear();
  rays.inside.clear();
  rays.mask = layerMask;
  rays.accept = accept;
  rays.accepted = false;
  rays.broadPhase = &w.world().GetContactManager().m_broadPhase;
  rays.staticTree = staticOnly ? &w.staticTree() : nullptr;
  rays.dir = dir;
  rays.length = len;
  b2RayCastInput& input = rays.ray;
  input.p1.Set(origin.x, origin.y);
  input.p2.Set(origin.x + dir.x * len, origin.y + dir.y * len);
  input.maxFraction = 1;
  if (near && Near().Holds(input, w.staticChanges())) {
    for (int32 proxy : Near().proxies) rays.RayCastCallback(input, proxy);
  } else if (staticOnly)
    rays.staticTree->RayCast(&rays, input);
  else
    rays.broadPhase->RayCast(&rays, input);
  return &rays;
}

void CastRays(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask, bool staticOnly,
              std::vector<RayHit>& out, bool near = false) {
  out.clear();
  RayCollector* walked = WalkRay(origin, direction, length, layerMask, staticOnly, nullptr, near);
  if (!walked) return;
  RayCollector& rays = *walked;
  const bool unlimited = !(length <= Physics::kMaxRayLength);
  const Vec2 dir = rays.dir;
  // A ray leaving a solid shape hits it at once.
  for (Collider* c : rays.inside) rays.Offer(c, rays.ray.p1, b2Vec2(-dir.x, -dir.y), 0);

  std::sort(rays.hits.begin(), rays.hits.end(), [](const auto& a, const auto& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.collider->serial() < b.collider->serial();
  });
  KeepRoom(out, rays.hits.size());
  out.resize(rays.hits.size());
  for (std::size_t i = 0; i < rays.hits.size(); ++i) {
    const auto& h = rays.hits[i];
    RayHit& hit = out[i];
    hit.point = {h.point.x, h.point.y};
    hit.normal = {h.normal.x, h.normal.y};
    hit.distance = h.fraction * rays.length;
    hit.fraction = unlimited ? 0.0f : h.fraction;
    hit.collider = h.collider;
    hit.object = h.collider->sceneObject();
    hit.tag = hit.object ? hit.object->tag : Name();
  }
}

}  // namespace

std::vector<RayHit> Physics::CastRayAll(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask) {
  std::vector<RayHit> out;
  CastRays(origin, direction, length, layerMask, false, out);
  return out;
}

void Physics::CastRayAll(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask, std::vector<RayHit>& out) {
  CastRays(origin, direction, length, layerMask, false, out);
}

void Physics::CastRayAllStatic(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask,
                               std::vector<RayHit>& out) {
  CastRays(origin, direction, length, layerMask, true, out);
}

void Physics::KeepStaticNear(Vec2 lo, Vec2 hi) {
  NearStatic& near = Near();
  near.kept = false;
  near.proxies.clear();
  if (!Finite(lo) || !Finite(hi) || !(lo.x <= hi.x) || !(lo.y <= hi.y)) return;
  PhysicsWorld& w = PhysicsWorld::Get();
  w.FlushDirty();
  near.box.lowerBound.Set(lo.x, lo.y);
  near.box.upperBound.Set(hi.x, hi.y);
  struct Found {
    std::vector<int32>& proxies;
    bool QueryCallback(int32 proxy) {
      proxies.push_back(proxy);
      return true;
    }
  } found{near.proxies};
  w.staticTree().Query(&found, near.box);
  near.staticChanges = w.staticChanges();
  near.kept = true;
}

void Physics::CastRayAllStaticNear(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask,
                                   std::vector<RayHit>& out) {
  CastRays(origin, direction, length, layerMask, true, out, true);
}

bool Physics::AnyRayHitStatic(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask,
                              bool (*accept)(const Name& tag)) {
  RayCollector* walked = accept ? WalkRay(origin, direction, length, layerMask, true, accept) : nullptr;
  if (!walked) return false;
  walked->accept = nullptr;
  return walked->accepted;
}

std::optional<RayHit> Physics::CastRay(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask) {
  auto hits = CastRayAll(origin, direction, length, layerMask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<Collider*> Physics::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::uint32_t layerMask) {
  if (!Finite(center) || !Finite(size) || !std::isfinite(angleDegrees)) return {};
  float hx = std::abs(size.x) * 0.5f, hy = std::abs(size.y) * 0.5f;
  if (hx <= 0 || hy <= 0) return {};
  PhysicsWorld::Get().FlushDirty();
  b2PolygonShape box;
  box.SetAsBox(hx, hy, b2Vec2(center.x, center.y), angleDegrees * kDeg2Rad);
  return OverlapShape(box, layerMask);
}

std::vector<Collider*> Physics::OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask) {
  if (!Finite(center) || !std::isfinite(radius) || radius <= 0) return {};
  PhysicsWorld::Get().FlushDirty();
  b2CircleShape circle;
  circle.m_p.Set(center.x, center.y);
  circle.m_radius = radius;
  return OverlapShape(circle, layerMask);
}

std::vector<Collider*> Physics::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
  if (!Finite(point)) return {};
  PhysicsWorld::Get().FlushDirty();
  const float r = 1e-4f;
  b2AABB here;
  here.lowerBound.Set(point.x - r, point.y - r);
  here.upperBound.Set(point.x + r, point.y + r);
  std::vector<Collider*> found;
  QueryArea(here, [&](b2Fixture* f) {
    Collider* c = ColliderOf(f);
    if (c && InMask(f, layerMask) && f->TestPoint(b2Vec2(point.x, point.y))) found.push_back(c);
  });
  return SortedUnique(std::move(found));
}

Vec2 Physics::gravity() {
  b2Vec2 g = PhysicsWorld::Get().world().GetGravity();
  return {g.x, g.y};
}

void Physics::SetGravity(Vec2 g) {
  if (!Finite(g)) return;
  PhysicsWorld::Get().world().SetGravity(b2Vec2(g.x, g.y));
}

bool Physics::LayersTouch(int a, int b) { return PhysicsWorld::Get().layers().Touches(a, b); }

void Physics::SetLayersTouch(int a, int b, bool touch) {
  PhysicsWorld& w = PhysicsWorld::Get();
  w.layers().Set(a, b, touch);
  w.Refilter();
}

bool Physics::LoadLayerMatrix(std::string_view text, std::string_view file) {
  PhysicsWorld& w = PhysicsWorld::Get();
  if (!w.layers().Parse(text, file)) return false;
  w.Refilter();
  return true;
}

void Physics::ReloadLayerMatrix() {
  auto text = Assets::Load<TextAsset>("Config/physics_layers");
  if (text) LoadLayerMatrix(text->text, "Config/physics_layers");
}

int Physics::LayerByName(std::string_view name) { return PhysicsWorld::Get().layers().LayerByName(name); }

void Physics::Simulate(float dt) { PhysicsWorld::Get().Step(dt); }

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

void Physics::InstallHooks() {
  // A game without physics never builds the world.
  World::AddPhaseHook(FramePhase::PhysicsStep, [] {
    if (PhysicsWorld::Exists()) PhysicsWorld::Get().Step(Clock::fixedDelta);
  });
  World::AddPhaseHook(FramePhase::EndOfFrame, [] {
    if (PhysicsWorld::Exists()) PhysicsWorld::Get().SendPendingEvents();
  });
}

}  // namespace eng
