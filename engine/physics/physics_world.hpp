#pragma once
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/math.hpp"
#include "engine/core/scratch.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/layer_matrix.hpp"

namespace eng {

class Body;
class Collider;

/// The Box2D world behind Physics, Body and Collider: one per process, never destroyed, so
/// components freed at exit can still unregister. Main thread only. Internal to engine/physics.
///
/// A step: bodies take their transforms (a write since the last step moves the body), colliders
/// whose placement or shape changed are rebuilt, Box2D steps, bodies write back, and the
/// touching pairs are compared with the last step's to make the events, sent after the step.
/// Adding, removing, reshaping or moving bodies and colliders while Box2D steps (from one of
/// its callbacks) asserts; queries are fine there.
class PhysicsWorld {
 public:
  static PhysicsWorld& Get();
  /// False until something first used physics (a component freed before that has nothing to undo).
  static bool Exists();

  b2World& world() { return *world_; }
  /// The fixtures of static colliders (on no body) alone, each proxy's user data its fixture.
  /// Static shapes never move, so a terrain query here passes no character's shapes.
  const b2DynamicTree& staticTree() const { return staticTree_; }
  /// Grows with every proxy put into or taken out of the static tree.
  std::uint64_t staticChanges() const { return staticChanges_; }
  LayerMatrix& layers() { return layers_; }
  /// Pushes the layer matrix into every fixture's filter.
  void Refilter();

  void AddBody(Body& body);
  void RemoveBody(Body& body);
  void AddCollider(Collider& collider);
  /// Takes the collider's fixtures out; its own components hear no trigger ends.
  void RemoveCollider(Collider& collider);
  /// Drops every pointer to a collider being freed.
  void Forget(Collider& collider);
  void MarkDirty(Collider& collider);

  /// One fixed step of `dt` seconds, events included.
  void Step(float dt);
  /// Moves bodies to their transforms and rebuilds changed colliders, without stepping.
  void SyncTransforms();
  /// Builds colliders asked for since the last sync, so a query sees them.
  void FlushDirty();
  /// Sends ends of colliders that left since the last step (end of frame).
  void SendPendingEvents();

  std::size_t BodyCount() const { return bodies_.size(); }
  /// True when one of the body's fixtures overlaps one it has no contact with only because
  /// nobody hears that trigger pair, tested at the poses Box2D tested its contacts at in the
  /// last step, so that with the contacts it answers as if every pair were made.
  bool TouchesSkippedPair(const Body& body) const;

 private:
  PhysicsWorld();
  void AssertOutsideStep(const char* change) const;
  void SyncBodies();
  /// Moves the body's proxies to its pose at `to` ahead of a teleport by `step`.
  void LeadProxies(b2Body& b, Vec2 to, Vec2 step, float angle);
  void SyncColliders(bool onlyDirty);
  void Rebuild(Collider& c, Body* body);
  void DropFixtures(Collider& c, bool notifySelf);
  void ApplyMass(Body& body);
  void WriteBack();
  void CollectEvents(std::vector<PhysicsEvent>& out);
  void Dispatch(std::vector<PhysicsEvent>& events);
  void KeepContactRoom();
  /// Box2D's search for pairs of newly meeting boxes, with the filter asked before a pair's
  /// contacts are looked through.
  void FindNewContacts();
  /// Whether the fixture was in the world when the last step tested its contacts.
  bool TestedInLastStep(const b2Fixture* f) const;
  /// The pose `owner` had when the last step tested its contacts; false if it was not in it.
  bool PoseInLastStep(const b2Body* owner, b2Transform& xf) const;

  class LayerFilter : public b2ContactFilter {
   public:
    explicit LayerFilter(const LayerMatrix& m) : matrix(m) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    const LayerMatrix& matrix;
  };

  LayerMatrix layers_;
  LayerFilter filter_{layers_};
  std::unique_ptr<b2World> world_;
  b2BodyDef staticDef_;  // static, at the origin: one body per static fixture
  b2DynamicTree staticTree_;
  std::uint64_t staticChanges_ = 0;
  ContactTracker tracker_;
  std::vector<Body*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Body*> massDirty_;
  std::vector<Body*> massApplying_;
  ColliderShapes shapes_;             // reused by every rebuild
  Collider::BuildKey scratchKey_;     // reused by every rebuild
  std::vector<float> scratchInputs_;  // likewise, for the placement's inputs
  std::vector<float> scratchShape_;   // likewise, for a subclass's shape numbers
  bool anyDirty_ = false;
  // Set by each call that has Box2D search for new pairs at the start of its next step.
  bool newContacts_ = false;
  // Event lists being sent (nested when a hook steps the world); entries naming a collider
  // freed meanwhile are cleared, not followed.
  std::vector<std::vector<PhysicsEvent>*> sending_;
  ScratchLists<PhysicsEvent> eventLists_;
  ScratchLists<Component*> hearers_;
  std::uint64_t stepsTaken_ = 0;   // Box2D steps so far
  int contactRoom_ = 0;            // contacts Box2D's block allocator holds room for
  std::vector<void*> roomBlocks_;  // the blocks taken while growing that room
};

/// Projects a rotation onto the XY plane as a counter-clockwise angle in radians. A mirror
/// (a Y rotation of 180) projects to 0; the mirror itself lives in the colliders' shapes.
float ProjectedAngle(const Quat& rotation);

}  // namespace eng
