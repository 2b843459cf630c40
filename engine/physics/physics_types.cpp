/*
 * Ties each physics and tile-map component type to a string name and lists its fields by name in
 * the TypeRegistry, then adds the physics hooks to the frame phases. Collider types go through one
 * template that enters the shared fields first and hands back the builder, so each call chains
 * only its own extras.
 */
#include "engine/physics/physics_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/polygon_collider.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/physics/trigger_logger.hpp"
#include "engine/render/tile_map.hpp"
#include "engine/render/tile_map_view.hpp"

namespace eng {
namespace {

// Collider is abstract, so each concrete type lists the shared fields itself.
template <class T>
TypeBuilder<T> RegisterCollider(const char* name) {
  auto b = TypeRegistry::Register<T>(name);
  b.Field("isTrigger", &T::isTrigger)
      .Field("offset", &T::offset)
      .Field("friction", &T::friction)
      .Field("bounciness", &T::bounciness)
      .Field("density", &T::density);
  // Returned by value so the caller can go on adding fields to the same type.
  return b;
}

}  // namespace

void RegisterPhysicsTypes() {
  static bool done = false;
  // A repeat call stops here, so neither the types nor the phase hooks are added twice.
  if (done) return;
  done = true;
  // SyncBodies reads all of these again before each step, so a later change needs no new body.
  TypeRegistry::Register<Body>("Body")
      .Field("gravityScale", &Body::gravityScale)
      .Field("mass", &Body::mass)
      .Field("linearDamping", &Body::linearDamping)
      .Field("angularDamping", &Body::angularDamping)
      .Field("freezePosition", &Body::freezePosition)
      .Field("freezeRotation", &Body::freezeRotation)
      .Field("simulated", &Body::simulated);
  RegisterCollider<BoxCollider>("BoxCollider").Field("size", &BoxCollider::size);
  RegisterCollider<CapsuleCollider>("CapsuleCollider")
      .Field("size", &CapsuleCollider::size)
      .Field("direction", &CapsuleCollider::direction);
  RegisterCollider<PolygonCollider>("PolygonCollider").Field("points", &PolygonCollider::points);
  // No extras: only the five shared fields are registered.
  RegisterCollider<TileMapCollider>("TileMapCollider");
  TypeRegistry::Register<TriggerLogger>("TriggerLogger").Field("label", &TriggerLogger::label);
  TypeRegistry::Register<TileMap>("TileMap")
      .Field("rows", &TileMap::rows)
      .Field("palette", &TileMap::palette)
      .Field("origin", &TileMap::origin)
      .Field("color", &TileMap::color);
  TypeRegistry::Register<TileMapView>("TileMapView")
      .Field("sheet", &TileMapView::sheet)
      .Field("tilePixels", &TileMapView::tilePixels)
      .Field("color", &TileMapView::color)
      .Field("sortingOrder", &TileMapView::sortingOrder);
  // Builds no physics world by itself, since both hooks check PhysicsWorld::Exists first.
  Physics::InstallHooks();
}

}  // namespace eng
