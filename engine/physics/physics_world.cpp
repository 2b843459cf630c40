#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/collider.hpp"

namespace eng {
namespace {

constexpr float kWeld = 0.5f * b2_linearSlop;  // Box2D merges polygon corners closer than this
constexpr int kFirstContactRoom = 1024;
constexpr std::size_t kCommonShapeKey = 5;  // friction, bounciness, density, offset: every key starts so
static_assert(ColliderShapes::kPolygonSkin == b2_polygonRadius, "colliders build on Box2D's polygon rounding");

// A 3D affine map, to compose a transform chain before projecting it onto XY.
struct Affine3 {
  Vec3 col[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 t;
  Vec3 Linear(Vec3 v) const { return col[0] * v.x + col[1] * v.y + col[2] * v.z; }
  Affine3 Then(const Affine3& inner) const {
    Affine3 r;
    for (int i = 0; i < 3; ++i) r.col[i] = Linear(inner.col[i]);
    r.t = Linear(inner.t) + t;
    return r;
  }
};

Affine3 LinearOf(const Quat& q, Vec3 scale) {
  Affine3 a;
  a.col[0] = q * Vec3{scale.x, 0, 0};
  a.col[1] = q * Vec3{0, scale.y, 0};
  a.col[2] = q * Vec3{0, 0, scale.z};
  return a;
}

Affine3 LocalOf(const Transform& t) {
  Affine3 a = LinearOf(t.localRotation, t.localScale);
  a.t = t.localPosition;
  return a;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The static tree's shapes never move, so the margin Box2D adds round every proxy for moving
// ones only makes rays open boxes they miss. This hands it a box that its margin grows back to
// no less than the shape's own box (never smaller, so no crossing is lost).
b2AABB BeforeMargin(const b2AABB& box) {
  constexpr float r = b2_aabbExtension;
  auto inward = [](float edge, float by) {
    float v = edge + by;
    while (v - by > edge) v = std::nextafter(v, -std::numeric_limits<float>::infinity());
    return v;
  };
  auto outward = [](float edge, float by) {
    float v = edge - by;
    while (v + by < edge) v = std::nextafter(v, std::numeric_limits<float>::infinity());
    return v;
  };
  b2AABB in;
  in.lowerBound.Set(inward(box.lowerBound.x, r), inward(box.lowerBound.y, r));
  in.upperBound.Set(outward(box.upperBound.x, r), outward(box.upperBound.y, r));
  return in;
}

// Maps the collider's local plane into its body's frame, or into the world when static. Only
// local transforms below the body enter, so a body far from the origin adds no rounding.
Affine2 PlacementOf(const Collider& c, const Body* body) {
  // Reused between calls: this runs for every collider on every step.
  static std::vector<const SceneObject*> chain;
  chain.clear();
  const SceneObject* stop = body ? body->sceneObject() : nullptr;
  for (const SceneObject* o = c.sceneObject(); o && o != stop; o = o->parent()) chain.push_back(o);
  Affine3 m;
  float angle = 0;
  if (body) {
    m = LinearOf(body->frameRotation, body->frameScale);
    angle = body->frameAngle;
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = m.Then(LocalOf((*it)->transform));
  Affine2 a{m.col[0].x, m.col[1].x, m.col[0].y, m.col[1].y, m.t.x, m.t.y};
  if (body) {
    // Into the body's own rotated frame.
    float cs = std::cos(-angle), sn = std::sin(-angle);
    Affine2 r;
    r.a = cs * a.a - sn * a.c;
    r.b = cs * a.b - sn * a.d;
    r.c = sn * a.a + cs * a.c;
    r.d = sn * a.b + cs * a.d;
    r.tx = cs * a.tx - sn * a.ty;
    r.ty = sn * a.tx + cs * a.ty;
    a = r;
  }
  return a;
}

Body* FindBody(const Collider& c) {
  for (const SceneObject* o = c.sceneObject(); o; o = o->parent())
    for (auto& comp : o->components()) {
      auto* b = dynamic_cast<Body*>(comp.get());
      if (b && !b->IsDestroyed() && b->Life().live && b->B2Internal()) return b;
    }
  return nullptr;
}

// The numbers PlacementOf works from: the body's frame, then the local transform of each
// object from the collider's up to the body's. Equal numbers give an equal placement, and
// comparing them costs far less than composing them. `visit` takes each run of numbers and
// may stop the walk by returning false.
template <class Visit>
bool VisitPlacementInputs(const Collider& c, const Body* body, Visit&& visit) {
  if (body) {
    const Quat& q = body->frameRotation;
    const Vec3& s = body->frameScale;
    const float v[] = {q.x, q.y, q.z, q.w, s.x, s.y, s.z};
    if (!visit(v)) return false;
  }
  const SceneObject* stop = body ? body->sceneObject() : nullptr;
  for (const SceneObject* o = c.sceneObject(); o && o != stop; o = o->parent()) {
    const Transform& t = o->transform;
    const Vec3 &p = t.localPosition, &s = t.localScale;
    const Quat& q = t.localRotation;
    const float v[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z};
    if (!visit(v)) return false;
  }
  return true;
}

void PlacementInputs(const Collider& c, const Body* body, std::vector<float>& out) {
  out.clear();
  VisitPlacementInputs(c, body, [&](const auto& v) {
    out.insert(out.end(), std::begin(v), std::end(v));
    return true;
  });
}

// Whether the placement inputs are still `was`, compared where they stand.
bool SamePlacementInputs(const Collider& c, const Body* body, const std::vector<float>& was) {
  std::size_t at = 0;
  const bool same = VisitPlacementInputs(c, body, [&](const auto& v) {
    const std::size_t n = std::size(v);
    if (was.size() - at < n) return false;
    // Plain float equality, as the list compare it stands for (a NaN never matches).
    for (std::size_t i = 0; i < n; ++i)
      if (!(v[i] == was[at + i])) return false;
    at += n;
    return true;
  });
  return same && at == was.size();
}

// Trigger events go to every component of the collider's own object; those that take them are
// listed again only when the object's components change. Destroyed ones stay listed until
// they leave the object; their Refs are null by then, so each use skips them.
const std::vector<Ref<Component>>& Hearers(Collider& c) {
  auto& st = c.PhysicsInternal();
  const SceneObject* o = c.sceneObject();
  if (st.hearersVersion != o->componentsVersion()) {
    st.hearersVersion = o->componentsVersion();
    st.hearers.clear();
    for (const auto& comp : o->components())
      if (comp->TakesTriggersInternal()) st.hearers.emplace_back(comp.get());
  }
  return st.hearers;
}

// What decides the collider's trigger pairs: its object's tag, and the tags the object's
// components act on.
void MakeHearing(Collider& c, Collider::BuildKey& k) {
  const SceneObject* o = c.sceneObject();
  k.tag = o ? o->tag : Name();
  k.hearsAny = false;
  k.hears.clear();
  if (!o) return;
  // Disabled components count (their pairs stay made, as they would without the filter).
  for (const Ref<Component>& hearer : Hearers(c)) {
    const Component* comp = hearer.Get();
    if (!comp) continue;
    const std::vector<Name>* tags = comp->TriggerTags();
    if (!tags) {
      k.hearsAny = true;
      k.hears.clear();
      return;
    }
    for (const Name& t : *tags)
      if (std::find(k.hears.begin(), k.hears.end(), t) == k.hears.end()) k.hears.push_back(t);
  }
}

// Whether MakeHearing would give `k` what it holds, worked out without building a list.
bool SameHearing(Collider& c, const Collider::BuildKey& k) {
  const SceneObject* o = c.sceneObject();
  if (!(k.tag == (o ? o->tag : Name()))) return false;
  if (!o) return !k.hearsAny && k.hears.empty();
  std::size_t matched = 0;  // k.hears[0, matched) are the tags met so far, in the order met
  for (const Ref<Component>& hearer : Hearers(c)) {
    const Component* comp = hearer.Get();
    if (!comp) continue;
    const std::vector<Name>* tags = comp->TriggerTags();
    if (!tags) return k.hearsAny;
    if (k.hearsAny) continue;  // tags before the first component that hears any are dropped
    for (const Name& t : *tags) {
      if (matched < k.hears.size() && k.hears[matched] == t) {
        ++matched;
      } else if (std::find(k.hears.begin(), k.hears.begin() + static_cast<std::ptrdiff_t>(matched), t) ==
                 k.hears.begin() + static_cast<std::ptrdiff_t>(matched)) {
        return false;  // a tag not met before, and not the next one held
      }
    }
  }
  return !k.hearsAny && matched == k.hears.size();
}

void MakeKey(Collider& c, Body* body, Collider::BuildKey& k, const Affine2& placement) {
  k.body = body;
  k.bodyHandle = body ? body->Handle().index : 0;
  k.layer = c.sceneObject() ? c.sceneObject()->layer : 0;
  k.isTrigger = c.isTrigger;
  k.placement = placement;
  k.shape.assign({c.friction, c.bounciness, c.density, c.offset.x, c.offset.y});
  c.AppendShapeKey(k.shape);
  MakeHearing(c, k);
}

bool Hears(const Collider::BuildKey& k, const Name& tag) {
  return k.hearsAny || std::find(k.hears.begin(), k.hears.end(), tag) != k.hears.end();
}

// Box2D hands out user data through non-const accessors only.
Collider* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Each fixture's filter data carries a sketch of its collider's hearing, so most pairs nobody
// hears are refused without following a pointer: categoryBits is the layer, maskBits has a bit
// per heard tag (the tag's id modulo 15) or kHearsAny, groupIndex the bit of the own tag.
constexpr uint16 kHearsAny = 0x8000;
int TagBit(const Name& tag) { return static_cast<int>(tag.id() % 15); }

b2Filter FilterOf(const Collider::BuildKey& k) {
  b2Filter f;
  f.categoryBits = static_cast<uint16>(std::clamp(k.layer, 0, 31));
  f.maskBits = k.hearsAny ? kHearsAny : 0;
  for (const Name& t : k.hears) f.maskBits = static_cast<uint16>(f.maskBits | (1u << TagBit(t)));
  f.groupIndex = static_cast<int16>(TagBit(k.tag));
  return f;
}

bool MayHear(const b2Filter& self, const b2Filter& other) {
  return (self.maskBits & (kHearsAny | (1u << other.groupIndex))) != 0;
}

// A pair with a trigger in it only makes events; when neither side's hooks act on the other's
// tag, nobody hears them, and Box2D need not test the pair every step.
bool Heard(const b2Fixture* a, const b2Fixture* b) {
  const b2Filter& fa = a->GetFilterData();
  const b2Filter& fb = b->GetFilterData();
  if (!MayHear(fa, fb) && !MayHear(fb, fa)) return false;
  Collider* ca = ColliderOf(a);
  Collider* cb = ColliderOf(b);
  if (!ca || !cb) return true;
  const Collider::BuildKey& ka = ca->PhysicsInternal().key;
  const Collider::BuildKey& kb = cb->PhysicsInternal().key;
  return Hears(ka, kb.tag) || Hears(kb, ka.tag);
}

bool Close(float x, float y) { return std::abs(x - y) <= 2e-5f + 1e-6f * std::max(std::abs(x), std::abs(y)); }

bool ClosePlacement(const Affine2& p, const Affine2& q) {
  return Close(p.a, q.a) && Close(p.b, q.b) && Close(p.c, q.c) && Close(p.d, q.d) && Close(p.tx, q.tx) &&
         Close(p.ty, q.ty);
}

// Whether the fixtures built from `k` are still what the collider would build on `body`, apart
// from the placement; `scratch` takes the subclass's shape numbers. The hearing part only refilters.
bool SameBuild(const Collider& c, const Body* body, const Collider::BuildKey& k, std::vector<float>& scratch) {
  if (k.body != body || k.bodyHandle != (body ? body->Handle().index : 0) ||
      k.layer != (c.sceneObject() ? c.sceneObject()->layer : 0) || k.isTrigger != c.isTrigger ||
      k.shape.size() < kCommonShapeKey)
    return false;
  const float* was = k.shape.data();
  if (!Close(was[0], c.friction) || !Close(was[1], c.bounciness) || !Close(was[2], c.density) ||
      !Close(was[3], c.offset.x) || !Close(was[4], c.offset.y))
    return false;
  scratch.clear();
  c.AppendShapeKey(scratch);
  if (scratch.size() != k.shape.size() - kCommonShapeKey) return false;
  for (std::size_t i = 0; i < scratch.size(); ++i)
    if (!Close(scratch[i], was[kCommonShapeKey + i])) return false;
  return true;
}

// Box2D asserts on degenerate polygons; weld near corners as it would and check what is left.
bool ValidPolygon(std::vector<Vec2>& pts) {
  std::array<Vec2, b2_maxPolygonVertices> kept;
  std::size_t count = 0;
  for (Vec2 p : pts) {
    if (!Finite(p)) return false;
    bool near = false;
    for (std::size_t k = 0; k < count; ++k) near |= (p - kept[k]).SqrLength() < kWeld * kWeld;
    if (near) continue;
    if (count == kept.size()) return false;  // more corners than Box2D takes
    kept[count++] = p;
  }
  if (count < 3) return false;
  float area2 = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Vec2 a = kept[i], b = kept[(i + 1) % count];
    area2 += a.x * b.y - b.x * a.y;
  }
  if (std::abs(area2) * 0.5f < 1e-6f) return false;
  pts.assign(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(count));
  return true;
}

}  // namespace

float ProjectedAngle(const Quat& rotation) {
  Vec3 up = rotation * Vec3{0, 1, 0};
  if (up.x * up.x + up.y * up.y > 1e-8f) return std::atan2(-up.x, up.y);
  Vec3 right = rotation * Vec3{1, 0, 0};
  return std::atan2(right.y, right.x);
}

bool PhysicsWorld::LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  if (!matrix.Touches(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits)) return false;
  return (!a->IsSensor() && !b->IsSensor()) || Heard(a, b);
}

namespace {
PhysicsWorld* instance = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
  if (!instance) instance = new PhysicsWorld;
  return *instance;
}

bool PhysicsWorld::Exists() { return instance != nullptr; }

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
  world_->SetContactFilter(&filter_);
  if (auto text = Assets::Load<TextAsset>("Config/physics_layers"))
    layers_.Parse(text->text, "Config/physics_layers");
  else
    LogError("physics: no \"Config/physics_layers\"; every layer touches every layer");
}

void PhysicsWorld::AssertOutsideStep(const char* change) const {
  ENG_ASSERT(!world_->IsLocked(), std::string(change) + " inside the physics step");
}

void PhysicsWorld::Refilter() {
  AssertOutsideStep("layers changed");
  for (Collider* c : colliders_)
    for (b2Fixture* f : c->PhysicsInternal().fixtures) f->Refilter();
  // Pairs the old matrix refused have no contact yet; find them now rather than a step late.
  FindNewContacts();
}

void PhysicsWorld::FindNewContacts() {
  // Box2D's own search hands each pair of meeting boxes to its contact manager, which walks a
  // body's contacts before it asks the filter. A pair the filter refuses makes nothing either
  // way, so asking first spares that walk; the pairs made, and their order, stay the same.
  struct Adder {
    b2ContactManager& manager;
    LayerFilter& filter;
    void AddPair(void* a, void* b) {
      b2Fixture* fa = static_cast<b2FixtureProxy*>(a)->fixture;
      b2Fixture* fb = static_cast<b2FixtureProxy*>(b)->fixture;
      if (fa->GetBody() == fb->GetBody() || !filter.ShouldCollide(fa, fb)) return;
      manager.AddPair(a, b);
    }
  };
  auto& manager = const_cast<b2ContactManager&>(world_->GetContactManager());
  Adder adder{manager, filter_};
  manager.m_broadPhase.UpdatePairs(&adder);
  newContacts_ = false;
}

void PhysicsWorld::AddBody(Body& body) {
  AssertOutsideStep("body added");
  if (body.B2Internal()) return;
  const Transform& t = body.transform();
  Vec2 p = t.position().xy();
  float angle = ProjectedAngle(t.rotation());
  if (!Finite(p) || !std::isfinite(angle)) {
    LogError("physics: body on \"" + body.sceneObject()->name + "\" has no finite position; placed at the origin");
    p = {};
    angle = 0;
  }
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(p.x, p.y);
  def.angle = angle;
  def.linearVelocity.Set(body.velocity().x, body.velocity().y);
  def.angularVelocity = body.angularVelocity() * kDeg2Rad;
  def.gravityScale = body.freezePosition ? 0 : body.gravityScale;
  def.fixedRotation = body.freezeRotation;
  def.enabled = body.simulated;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
  body.SetB2Internal(world_->CreateBody(&def));
  body.syncedPosition = p;
  body.syncedAngle = angle;
  body.appliedMass = -1;
  bodies_.push_back(&body);
  // Colliders below may have been built static before the body went live: check them now.
  // Pooled pickups come back every step: no list is built.
  body.sceneObject()->VisitInChildren<Collider>([this](Collider& c) {
    if (c.PhysicsInternal().registered) MarkDirty(c);
    return false;
  });
}

void PhysicsWorld::RemoveBody(Body& body) {
  AssertOutsideStep("body removed");
  b2Body* b = body.B2Internal();
  if (!b) return;
  for (Collider* c : colliders_)
    if (c->PhysicsInternal().body == &body) {
      // Colliders going dark with the body's object hear no ends, as when they are disabled.
      DropFixtures(*c, c->sceneObject()->IsActiveInTree());
      MarkDirty(*c);
    }
  std::erase(bodies_, &body);
  std::erase(massDirty_, &body);
  body.SetB2Internal(nullptr);
  world_->DestroyBody(b);
}

void PhysicsWorld::AddCollider(Collider& c) {
  AssertOutsideStep("collider added");
  auto& st = c.PhysicsInternal();
  if (st.registered) return;
  st.registered = true;
  colliders_.push_back(&c);
  MarkDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  AssertOutsideStep("collider removed");
  auto& st = c.PhysicsInternal();
  DropFixtures(c, false);
  st.built = false;
  if (!st.registered) return;
  st.registered = false;
  std::erase(colliders_, &c);
}

void PhysicsWorld::Forget(Collider& c) {
  RemoveCollider(c);
  tracker_.Forget(&c);
  for (auto* list : sending_)
    for (auto& e : *list)
      if (e.self == &c || e.other == &c) e.self = e.other = nullptr;
}

void PhysicsWorld::MarkDirty(Collider& c) {
  AssertOutsideStep("collider reshaped");
  c.PhysicsInternal().dirty = true;
  anyDirty_ = true;
}

void PhysicsWorld::DropFixtures(Collider& c, bool notifySelf) {
  auto& st = c.PhysicsInternal();
  for (int proxy : st.staticProxies) staticTree_.DestroyProxy(proxy);
  if (!st.staticProxies.empty()) ++staticChanges_;
  st.staticProxies.clear();
  if (!st.fixtures.empty()) {
    b2Body* owner = st.fixtures.front()->GetBody();
    const bool moving = owner->GetType() != b2_staticBody;
    for (b2Fixture* f : st.fixtures) {
      b2Body* holder = f->GetBody();
      if (holder->GetType() == b2_staticBody)
        world_->DestroyBody(holder);  // its own, and the fixture with it
      else
        holder->DestroyFixture(f);
    }
    st.fixtures.clear();
    if (moving) {
      auto* body = reinterpret_cast<Body*>(owner->GetUserData().pointer);
      if (body && std::find(massDirty_.begin(), massDirty_.end(), body) == massDirty_.end()) massDirty_.push_back(body);
    }
  }
  st.body = nullptr;
  tracker_.Drop(&c, notifySelf);
}

void PhysicsWorld::Rebuild(Collider& c, Body* body) {
  DropFixtures(c, true);
  auto& st = c.PhysicsInternal();
  st.body = body;
  st.built = true;
  st.builtAtStep = stepsTaken_;
  ColliderShapes& shapes = shapes_;  // no hook runs while building, so one is enough
  shapes.Clear();
  c.BuildShapes(st.key.placement, shapes);
  b2Body* target = body ? body->B2Internal() : nullptr;

  b2FixtureDef def;
  def.friction = std::isfinite(c.friction) ? std::max(0.0f, c.friction) : 0.0f;
  def.restitution = std::isfinite(c.bounciness) ? std::clamp(c.bounciness, 0.0f, 1.0f) : 0.0f;
  def.density = c.isTrigger || !std::isfinite(c.density) ? 0.0f : std::max(0.0f, c.density);
  def.isSensor = c.isTrigger;
  def.filter = FilterOf(st.key);
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  KeepRoom(st.fixtures, shapes.PolygonCount() + shapes.circles.size() + shapes.edges.size());
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    // Each static fixture gets a static body of its own: Box2D looks for an existing pair by
    // walking one body's contacts, and one body holding all the terrain would hold them all.
    b2Body* holder = target ? target : world_->CreateBody(&staticDef_);
    st.fixtures.push_back(holder->CreateFixture(&def));
    newContacts_ = true;
  };
  for (std::size_t p = 0; p < shapes.PolygonCount(); ++p) {
    std::vector<Vec2>& poly = shapes.Polygon(p);
    if (!ValidPolygon(poly)) continue;
    b2Vec2 v[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < poly.size(); ++i) v[i].Set(poly[i].x, poly[i].y);
    b2PolygonShape s;
    s.Set(v, static_cast<int32>(poly.size()));
    add(s);
  }
  for (auto& circle : shapes.circles) {
    if (!Finite(circle.center) || !std::isfinite(circle.radius) || circle.radius < kWeld) continue;
    b2CircleShape s;
    s.m_p.Set(circle.center.x, circle.center.y);
    s.m_radius = circle.radius;
    add(s);
  }
  for (auto& edge : shapes.edges) {
    if (!Finite(edge.a) || !Finite(edge.b) || (edge.b - edge.a).SqrLength() < b2_linearSlop * b2_linearSlop) continue;
    b2EdgeShape s;
    s.SetTwoSided(b2Vec2(edge.a.x, edge.a.y), b2Vec2(edge.b.x, edge.b.y));
    add(s);
  }
  if (st.fixtures.empty()) return;

  if (body) {
    if (std::find(massDirty_.begin(), massDirty_.end(), body) == massDirty_.end()) massDirty_.push_back(body);
    target->SetAwake(true);
    return;
  }
  // Into the static tree too (polygons, circles and edges are one child each, so one proxy per
  // fixture). A sleeping body never updates a contact with a static shape: wake those the new
  // shape reaches.
  b2AABB box = st.fixtures.front()->GetAABB(0);
  for (b2Fixture* f : st.fixtures) {
    box.Combine(f->GetAABB(0));
    st.staticProxies.push_back(staticTree_.CreateProxy(BeforeMargin(f->GetAABB(0)), f));
  }
  ++staticChanges_;
  struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  world_->QueryAABB(&waker, box);
}

void PhysicsWorld::ApplyMass(Body& body) {
  b2Body* b = body.B2Internal();
  if (!b) return;
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  float want = std::isfinite(body.mass) && body.mass > 0 ? body.mass : 1.0f;
  bool solid = false;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) solid |= !f->IsSensor() && f->GetDensity() > 0;
  if (solid && md.mass > 0) {
    float k = want / md.mass;
    md.mass = want;
    md.I *= k;
  } else {
    md.mass = want;
    md.center.SetZero();
    md.I = 0;
  }
  b->SetMassData(&md);
  body.appliedMass = body.mass;
}

void PhysicsWorld::LeadProxies(b2Body& b, Vec2 to, Vec2 step, float angle) {
  // Box2D widens a proxy's box ahead of a body it moves itself, so a steady walk leaves the box
  // only every few steps; a teleport gets no such lead and would leave it every step or two,
  // each time re-inserting the proxy and looking for pairs anew. Moving the proxies first with
  // the step as the lead gives the teleport the same. The lead stays short of what Box2D would
  // shrink again (five margins around the shape).
  if (!b.IsEnabled()) return;  // no proxies while out of the world
  constexpr float kMostLead = 0.9f * b2_aabbExtension;
  const b2Vec2 lead(std::clamp(step.x, -kMostLead, kMostLead), std::clamp(step.y, -kMostLead, kMostLead));
  b2Transform xf;
  xf.Set(b2Vec2(to.x, to.y), angle);
  b2BroadPhase& broadPhase = const_cast<b2ContactManager&>(world_->GetContactManager()).m_broadPhase;
  for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext())
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      // The box a fixture hands out is the first field of its proxy record, which holds the id.
      const auto& proxy = reinterpret_cast<const b2FixtureProxy&>(f->GetAABB(i));
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, xf, i);
      broadPhase.MoveProxy(proxy.proxyId, box, lead);
    }
}

void PhysicsWorld::SyncBodies() {
  AssertOutsideStep("bodies moved");
  for (Body* body : bodies_) {
    b2Body* b = body->B2Internal();
    b->SetEnabled(body->simulated);
    if (b->IsFixedRotation() != body->freezeRotation) {
      b->SetFixedRotation(body->freezeRotation);
      massDirty_.push_back(body);
    }
    if (body->appliedMass != body->mass) massDirty_.push_back(body);
    b->SetGravityScale(body->freezePosition || !std::isfinite(body->gravityScale) ? 0.0f : body->gravityScale);
    b->SetLinearDamping(std::isfinite(body->linearDamping) ? std::max(0.0f, body->linearDamping) : 0.0f);
    b->SetAngularDamping(std::isfinite(body->angularDamping) ? std::max(0.0f, body->angularDamping) : 0.0f);
    if (body->freezePosition) b->SetLinearVelocity(b2Vec2(0, 0));

    const Transform& t = body->transform();
    Vec2 p = t.position().xy();
    float angle = ProjectedAngle(t.rotation());
    if (!Finite(p) || !std::isfinite(angle)) continue;
    // Tolerances cover the rounding of writing a position back through a parent chain.
    Vec2 s = body->syncedPosition;
    bool moved = std::abs(p.x - s.x) > 5e-7f * (1 + std::abs(s.x)) || std::abs(p.y - s.y) > 5e-7f * (1 + std::abs(s.y));
    float turn = std::remainder(angle - body->syncedAngle, 2 * kPi);
    if (moved || std::abs(turn) > 1e-5f) {
      LeadProxies(*b, p, p - s, angle);
      b->SetTransform(b2Vec2(p.x, p.y), angle);
      newContacts_ = true;
      b->SetAwake(true);
      body->syncedPosition = p;
      body->syncedAngle = angle;
    }
  }
}

void PhysicsWorld::SyncColliders(bool onlyDirty) {
  AssertOutsideStep("colliders rebuilt");
  // No hook runs in here, so the list cannot change while it is walked.
  const std::uint64_t generation = World::LiveGeneration();
  bool refiltered = false;
  // A new tag or listener: the collider's pairs are made or dropped again under the new key.
  auto rehear = [&](Collider& c) {
    auto& st = c.PhysicsInternal();
    MakeHearing(c, st.key);
    const b2Filter filter = FilterOf(st.key);
    for (b2Fixture* f : st.fixtures) f->SetFilterData(filter);  // refilters its pairs
    refiltered = true;
  };
  for (Body* b : bodies_) {
    const Transform& t = b->transform();
    const Quat rotation = t.rotation();
    // Most bodies keep their rotation from step to step; the angle follows it.
    if (!(rotation == b->frameRotation)) {
      b->frameRotation = rotation;
      b->frameAngle = ProjectedAngle(rotation);
    }
    b->frameScale = t.lossyScale();
  }
  for (Collider* c : colliders_) {
    auto& st = c->PhysicsInternal();
    if (onlyDirty && !st.dirty && st.built) continue;
    // The body a collider moves with changes only with what is live (bodies going live or
    // dark also mark their colliders dirty), so the walk up the tree runs only then.
    Body* body = st.built && !st.dirty && st.bodyGeneration == generation ? st.body : FindBody(*c);
    st.bodyGeneration = generation;
    // Most colliders change nothing from one step to the next: compare what they are built
    // from where it stands, and build a new key only when something differs.
    const bool samePlace = st.built && body == st.key.body && SamePlacementInputs(*c, body, st.placementInputs);
    const bool sameBuild = st.built && SameBuild(*c, body, st.key, scratchShape_);
    if (!samePlace) {
      PlacementInputs(*c, body, scratchInputs_);
      KeepRoom(st.placementInputs, scratchInputs_.size());
      st.placementInputs = scratchInputs_;
    }
    const Affine2 placement = samePlace ? st.key.placement : PlacementOf(*c, body);
    if (!sameBuild || !ClosePlacement(placement, st.key.placement)) {
      MakeKey(*c, body, scratchKey_, placement);
      // Copied, not swapped: each key keeps the room its own shape needs, so a collider that
      // changes shape every few steps (a weapon's swing) rebuilds without allocating.
      KeepRoom(st.key.shape, scratchKey_.shape.size());
      st.key = scratchKey_;
      Rebuild(*c, body);
    } else if (!SameHearing(*c, st.key)) {
      rehear(*c);
    }
    st.dirty = false;
  }
  anyDirty_ = false;
  // Pairs a refilter allows have no contact yet; find them now rather than a step late.
  if (refiltered) FindNewContacts();
  // Swapped, not moved, so both lists keep their capacity.
  massApplying_.clear();
  massApplying_.swap(massDirty_);
  std::sort(massApplying_.begin(), massApplying_.end());
  massApplying_.erase(std::unique(massApplying_.begin(), massApplying_.end()), massApplying_.end());
  for (Body* b : massApplying_) ApplyMass(*b);
}

void PhysicsWorld::SyncTransforms() {
  SyncBodies();
  SyncColliders(false);
}

void PhysicsWorld::FlushDirty() {
  if (anyDirty_ || !massDirty_.empty()) SyncColliders(true);
}

void PhysicsWorld::WriteBack() {
  for (Body* body : bodies_) {
    b2Body* b = body->B2Internal();
    if (!b->IsEnabled()) continue;
    if (body->freezePosition) {
      b->SetTransform(b2Vec2(body->syncedPosition.x, body->syncedPosition.y), b->GetAngle());
      newContacts_ = true;
      b->SetLinearVelocity(b2Vec2(0, 0));
    }
    b2Vec2 p = b->GetPosition();
    Transform& t = body->transform();
    if (p.x != body->syncedPosition.x || p.y != body->syncedPosition.y) {
      float z = t.position().z;
      t.SetPosition({p.x, p.y, z});
      body->syncedPosition = {p.x, p.y};
    }
    float angle = b->GetAngle();
    if (angle != body->syncedAngle) {
      float turn = (angle - body->syncedAngle) * kRad2Deg;
      t.SetRotation((Quat::AngleAxis(turn, {0, 0, 1}) * t.rotation()).Normalized());
      body->syncedAngle = angle;
    }
  }
}

void PhysicsWorld::CollectEvents(std::vector<PhysicsEvent>& out) {
  tracker_.BeginPass();
  for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
    if (!contact->IsTouching() || !contact->IsEnabled()) continue;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    auto* a = reinterpret_cast<Collider*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider*>(fb->GetUserData().pointer);
    if (!a || !b || a == b) continue;
    tracker_.Touch(a, b, fa->IsSensor() || fb->IsSensor());
  }
  tracker_.EndPass(out);
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  SyncTransforms();
  // Box2D tests overlaps at these poses first thing in the step; a skipped pair is tested at
  // the same ones (TouchesSkippedPair).
  for (Body* body : bodies_) {
    const b2Transform& xf = body->B2Internal()->GetTransform();
    body->stepOrigin = {xf.p.x, xf.p.y};
    body->stepAngle = xf.q.GetAngle();
    body->stepSerial = stepsTaken_ + 1;
  }
  // Box2D looks for new pairs first thing in a step that follows a teleport or a new fixture
  // (both of which it flags); that search runs here instead, and Box2D's finds nothing left.
  // Any other way of moving a box leaves the search to Box2D, as it was.
  if (newContacts_) FindNewContacts();
  world_->Step(dt, 8, 3);
  ++stepsTaken_;
  KeepContactRoom();
  WriteBack();
  auto events = eventLists_.Take();
  tracker_.TakePending(*events);
  CollectEvents(*events);
  Dispatch(*events);
}

bool PhysicsWorld::TestedInLastStep(const b2Fixture* f) const {
  const Collider* c = ColliderOf(f);
  return c && c->PhysicsInternal().builtAtStep < stepsTaken_;
}

bool PhysicsWorld::PoseInLastStep(const b2Body* owner, b2Transform& xf) const {
  if (owner->GetType() == b2_staticBody) {
    xf = owner->GetTransform();
    return true;
  }
  const auto* body = reinterpret_cast<const Body*>(const_cast<b2Body*>(owner)->GetUserData().pointer);
  if (!body || body->stepSerial == 0 || body->stepSerial != stepsTaken_) return false;
  xf.Set(b2Vec2(body->stepOrigin.x, body->stepOrigin.y), body->stepAngle);
  return true;
}

bool PhysicsWorld::TouchesSkippedPair(const Body& body) const {
  const b2Body* b = body.B2Internal();
  b2Transform pose;
  if (!b || !b->IsEnabled() || !PoseInLastStep(b, pose)) return false;
  // One query around all the body's fixtures; each fixture found is tested against each of them.
  b2AABB around;
  bool any = false;
  for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
    for (int32 i = 0; TestedInLastStep(f) && i < f->GetShape()->GetChildCount(); ++i) {
      if (any) {
        around.Combine(f->GetAABB(i));
      } else {
        around = f->GetAABB(i);
        any = true;
      }
    }
  if (!any) return false;
  const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
  struct Query {
    const PhysicsWorld& world;
    const b2BroadPhase& broadPhase;
    const b2Body* self;
    const b2Transform& selfPose;
    bool found = false;
    bool QueryCallback(int32 proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
      const b2Fixture* other = proxy->fixture;
      if (other->GetBody() == self || !world.TestedInLastStep(other)) return true;
      const b2AABB& box = broadPhase.GetFatAABB(proxyId);
      b2Transform otherPose;
      bool posed = false;
      for (const b2Fixture* f = self->GetFixtureList(); f; f = f->GetNext()) {
        // Pairs the filter keeps are contacts, asked already.
        if (!f->IsSensor() && !other->IsSensor()) continue;
        if (!world.layers_.Touches(f->GetFilterData().categoryBits, other->GetFilterData().categoryBits) ||
            Heard(f, other) || !world.TestedInLastStep(f))
          continue;
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
          if (!b2TestOverlap(f->GetAABB(i), box)) continue;
          if (!posed && !(posed = world.PoseInLastStep(other->GetBody(), otherPose))) return true;
          if (b2TestOverlap(f->GetShape(), i, other->GetShape(), proxy->childIndex, selfPose, otherPose)) {
            found = true;
            return false;
          }
        }
      }
      return true;
    }
  };
  Query q{*this, broadPhase, b, pose};
  broadPhase.Query(&q, around);
  return q.found;
}

void PhysicsWorld::KeepContactRoom() {
  // Box2D takes each new contact from its block allocator, which grows a chunk at a time as
  // the count of touching boxes reaches new highs (a crowd closing in). Room for four times
  // the count, grown once it is half used, keeps that growth out of most steps.
  const int count = world_->GetContactCount();
  if (count <= contactRoom_ / 2) return;
  const int room = std::max(4 * count, kFirstContactRoom);
  b2BlockAllocator& blocks = *world_->GetContactManager().m_allocator;
  roomBlocks_.clear();
  roomBlocks_.reserve(static_cast<std::size_t>(room - count));
  // Every contact kind is a b2Contact with no fields of its own, so all share its block size.
  for (int i = count; i < room; ++i) roomBlocks_.push_back(blocks.Allocate(sizeof(b2Contact)));
  for (void* b : roomBlocks_) blocks.Free(b, sizeof(b2Contact));
  roomBlocks_.clear();
  contactRoom_ = room;
}

void PhysicsWorld::SendPendingEvents() {
  if (!tracker_.HasPending()) return;
  auto events = eventLists_.Take();
  tracker_.TakePending(*events);
  Dispatch(*events);
}

void PhysicsWorld::Dispatch(std::vector<PhysicsEvent>& events) {
  sending_.push_back(&events);
  // Popped on every way out: a failed assertion in a test's hook may unwind through here.
  struct Popper {
    std::vector<std::vector<PhysicsEvent>*>& list;
    ~Popper() { list.pop_back(); }
  } popper{sending_};
  auto list = hearers_.Take();
  for (std::size_t i = 0; i < events.size(); ++i) {
    Collider* self = events[i].self;
    // A collider switched off by an earlier hook of this batch hears nothing more.
    if (!self || self->IsDestroyed() || !self->Life().live || self->PhysicsInternal().liveEpoch != events[i].selfEpoch)
      continue;
    SceneObject* o = self->sceneObject();
    if (!o || o->IsDestroyed() || !o->IsActiveInTree()) continue;
    list->clear();
    const bool stay = events[i].kind == PhysicsEvent::Kind::TriggerStay;
    for (auto& c : o->components())
      if (!stay || c->TakesStayInternal()) list->push_back(c.get());
    for (Component* c : *list) {
      Collider* other = events[i].other;  // re-read: a hook may have freed it
      if (!other) break;
      if (c->IsDestroyed() || !c->Life().live) continue;
      switch (events[i].kind) {
        case PhysicsEvent::Kind::TriggerBegin:
          World::SafeCall(c, "OnTriggerBegin", [&] { c->OnTriggerBegin(*other); });
          break;
        case PhysicsEvent::Kind::TriggerStay:
          World::SafeCall(c, "OnTriggerStay", [&] { c->OnTriggerStay(*other); });
          break;
        case PhysicsEvent::Kind::TriggerEnd:
          World::SafeCall(c, "OnTriggerEnd", [&] { c->OnTriggerEnd(*other); });
          break;
        case PhysicsEvent::Kind::ContactBegin:
          World::SafeCall(c, "OnContactBegin", [&] { c->OnContactBegin(*other); });
          break;
        case PhysicsEvent::Kind::ContactEnd:
          World::SafeCall(c, "OnContactEnd", [&] { c->OnContactEnd(*other); });
          break;
      }
    }
  }
}

}  // namespace eng
