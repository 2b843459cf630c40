#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/name.hpp"

namespace eng {

class Collider;
class SceneObject;

/// Every layer bit set: queries that name no mask see all layers.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// One collider crossed by a ray. Pointers are valid for the current frame only.
struct RayHit {
  Vec2 point;
  /// Faces the ray's origin; minus the direction for a ray that starts inside the collider.
  Vec2 normal;
  float distance = 0;
  /// distance / length of the cast (0 when the length was unlimited).
  float fraction = 0;
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  /// The object's tag (empty without an object).
  Name tag;
};

/// Queries and settings of the 2D physics world. Queries see colliders as of the last step
/// (plus any enabled or reshaped through a method since); call SyncTransforms first to see
/// transform writes made since. Main thread only; nothing here may run inside a physics hook
/// that then expects the world to have stepped.
class Physics {
 public:
  /// Rays longer than this (or unlimited ones) are cut to it.
  static constexpr float kMaxRayLength = 100000.0f;

  /// Every collider the ray crosses, triggers included, each once at its nearest crossing,
  /// nearest first (ties in collider creation order). Terrain edges count from both sides, so
  /// a ray from inside tile-map terrain reports the boundary; a ray starting inside a solid
  /// shape reports that collider at distance 0. A zero direction or length finds nothing.
  static std::vector<RayHit> CastRayAll(Vec2 origin, Vec2 direction,
                                        float length = std::numeric_limits<float>::infinity(),
                                        std::uint32_t layerMask = kAllLayers);
  /// CastRayAll into `out` (cleared first). A caller that keeps `out` from cast to cast casts
  /// without allocating once it has seen its largest crossing count.
  static void CastRayAll(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask, std::vector<RayHit>& out);
  /// CastRayAll over static colliders only (those moving with no body: the terrain). It walks
  /// a tree of their shapes alone, so it passes no character on the way and stays cheap in a
  /// crowd.
  static void CastRayAllStatic(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask,
                               std::vector<RayHit>& out);
  /// Looks up once the static colliders whose boxes meet the box from `lo` to `hi`, so that
  /// CastRayAllStaticNear casts lying inside it test that short list instead of walking the
  /// tree. Those casts report exactly what CastRayAllStatic would; one leaving the box, or any
  /// static collider made or dropped since, walks the tree as before.
  static void KeepStaticNear(Vec2 lo, Vec2 hi);
  static void CastRayAllStaticNear(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask,
                                   std::vector<RayHit>& out);
  /// Whether CastRayAllStatic would report a collider whose object's tag `accept` takes. The
  /// walk stops at the first such collider, so nothing is sorted or copied.
  static bool AnyRayHitStatic(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask,
                              bool (*accept)(const Name& tag));
  /// The nearest hit of CastRayAll, if any.
  static std::optional<RayHit> CastRay(Vec2 origin, Vec2 direction,
                                       float length = std::numeric_limits<float>::infinity(),
                                       std::uint32_t layerMask = kAllLayers);
  /// Colliders overlapping a box of `size` centred on `center`, turned by `angleDegrees`,
  /// each once, in creation order.
  static std::vector<Collider*> OverlapBox(Vec2 center, Vec2 size, float angleDegrees = 0,
                                           std::uint32_t layerMask = kAllLayers);
  static std::vector<Collider*> OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask = kAllLayers);
  /// Colliders whose area holds the point (terrain edges have none).
  static std::vector<Collider*> OverlapPoint(Vec2 point, std::uint32_t layerMask = kAllLayers);

  /// World gravity; (0, -9.81) until changed.
  static Vec2 gravity();
  static void SetGravity(Vec2 g);

  /// Whether objects on layers a and b collide and see each other's triggers.
  static bool LayersTouch(int a, int b);
  static void SetLayersTouch(int a, int b, bool touch);
  /// Replaces the layer matrix from JSON text (format in layer_matrix.hpp); false (logged)
  /// when broken, keeping the old one.
  static bool LoadLayerMatrix(std::string_view text, std::string_view file);
  /// Reads "Config/physics_layers" again (the content's own matrix).
  static void ReloadLayerMatrix();
  /// A layer by its name in the matrix file; -1 when unnamed.
  static int LayerByName(std::string_view name);

  /// One fixed step of `dt` seconds with its events. The main loop calls it once per fixed
  /// step; tests and benchmarks may call it directly.
  static void Simulate(float dt);
  /// Moves bodies to their transforms and rebuilds changed colliders now.
  static void SyncTransforms();
  /// Hooks the step into the main loop's physics phase; called once by RegisterPhysicsTypes.
  static void InstallHooks();
};

}  // namespace eng
