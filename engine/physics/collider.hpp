#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/name.hpp"
#include "engine/physics/affine2.hpp"

class b2Fixture;

namespace eng {

class Body;

/// The pieces a collider is made of, already placed in its attachment's frame. The physics
/// world checks every piece and drops the degenerate ones before Box2D sees them.
struct ColliderShapes {
  /// Every polygon is rounded by this much: a circle this small centred on its outline adds
  /// nothing to its shape.
  static constexpr float kPolygonSkin = 0.01f;
  struct Circle {
    Vec2 center;
    float radius = 0;
  };
  struct Edge {
    Vec2 a, b;
  };
  std::vector<Circle> circles;
  std::vector<Edge> edges;  // two-sided

  /// Starts a polygon (convex, at most 8 corners) and returns its empty corner list. Storage
  /// is kept across Clear, so rebuilding a collider allocates nothing once warm.
  std::vector<Vec2>& AddPolygon() {
    if (polygonCount_ == polygons_.size()) polygons_.emplace_back();
    std::vector<Vec2>& p = polygons_[polygonCount_++];
    p.clear();
    return p;
  }
  std::size_t PolygonCount() const { return polygonCount_; }
  std::vector<Vec2>& Polygon(std::size_t i) { return polygons_[i]; }
  void Clear() {
    polygonCount_ = 0;
    circles.clear();
    edges.clear();
  }

 private:
  std::vector<std::vector<Vec2>> polygons_;
  std::size_t polygonCount_ = 0;
};

/// Base of every 2D collider. A collider attaches to the nearest live Body on its object or
/// an ancestor and moves with it; without one it is static. Its shape follows the object's
/// 3D transform projected onto XY, so negative scale and a Y rotation of 180 mirror it. Shape
/// fields may be written at any time: the physics world compares them before every step and
/// rebuilds the fixtures when they changed, which reports overlaps anew.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  /// A trigger reports overlaps (OnTriggerBegin/Stay/End) and never pushes.
  bool isTrigger = false;
  /// Centre of the shape in the object's local units.
  Vec2 offset;
  float friction = 0.4f;
  /// Restitution 0..1.
  float bounciness = 0;
  /// Mass per square unit; a body spreads its own `mass` by these weights.
  float density = 1;

  /// The body this collider moves with, as of the last rebuild; null while static or unbuilt.
  Body* attachedBody() const { return state_.body; }
  /// True while the collider has at least one fixture in the world (false at zero size).
  bool HasFixtures() const { return !state_.fixtures.empty(); }
  /// Has the next query compare the shape fields too, not only the next step, so a change
  /// made through a method is seen at once.
  void MarkShapeChanged();
  /// Creation order, so events and query results come in the same order on every run.
  std::uint64_t serial() const { return state_.serial; }

  void OnEnabled() override;
  void OnDisabled() override;

  /// Emits the shape in the attachment frame, `toFrame` mapping local units into it.
  virtual void BuildShapes(const Affine2& toFrame, ColliderShapes& out) const = 0;
  /// Appends every number the shape depends on; a change in them rebuilds the fixtures.
  virtual void AppendShapeKey(std::vector<float>& key) const = 0;

  // Physics world internals.
  struct BuildKey {
    const Body* body = nullptr;
    std::uint32_t bodyHandle = 0;
    int layer = 0;
    bool isTrigger = false;
    Affine2 placement;
    std::vector<float> shape;  // friction, bounciness, density, offset, then the subclass's
    // What decides which trigger pairs are made: the object's tag, and the tags its trigger
    // hooks act on (`hearsAny` when one of them acts on any collider).
    Name tag;
    bool hearsAny = false;
    std::vector<Name> hears;
  };
  struct PhysicsState {
    std::uint64_t serial = 0;
    std::vector<b2Fixture*> fixtures;
    std::vector<int> staticProxies;  // in the world's static tree, while built without a body
    Body* body = nullptr;
    BuildKey key;
    std::vector<float> placementInputs;  // what key.placement was composed from
    // The object's components that take trigger events, in order, as of `hearersVersion`.
    std::vector<Ref<Component>> hearers;
    std::uint64_t hearersVersion = 0;
    bool registered = false;
    bool built = false;                // key holds what the fixtures were built from
    bool dirty = true;                 // compare the key before the next query
    std::uint32_t liveEpoch = 0;       // bumped each time the collider goes live
    std::uint64_t bodyGeneration = 0;  // World::LiveGeneration when `body` was last looked up
    std::uint64_t builtAtStep = 0;     // steps the world had taken when the fixtures were built
  };
  PhysicsState& PhysicsInternal() { return state_; }
  const PhysicsState& PhysicsInternal() const { return state_; }

 private:
  PhysicsState state_;
};

}  // namespace eng
