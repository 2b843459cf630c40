#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/math.hpp"

namespace eng {

class SceneObject;

enum class ParentMode { KeepWorld, KeepLocal };

/// A local-to-world map as three axis columns and a translation.
struct Affine {
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, t;
  Vec3 Apply(Vec3 p) const { return x * p.x + y * p.y + z * p.z + t; }
};

/// Position, rotation and scale of a scene object relative to its parent. Full 3D; rendering
/// and physics project onto XY. Scale may be negative or zero.
class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}

  SceneObject* sceneObject() const { return owner_; }

  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { localRotation = Quat::Euler(e); }
  /// Product of the scales up the chain (exact when rotations are multiples of 180 degrees).
  Vec3 lossyScale() const;

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  /// The local-to-world map, kept between calls and worked out again only when this
  /// transform or one above it changed. For drawing: it may differ from TransformPoint in the
  /// last bit, and the rules keep TransformPoint's exact sums.
  const Affine& LocalToWorld() const;

  Transform* parent() const;
  /// Reparents; null puts the object at the root of the active scene.
  void SetParent(Transform* parent, ParentMode mode = ParentMode::KeepWorld);
  void SetParent(SceneObject* parent, ParentMode mode = ParentMode::KeepWorld);
  int childCount() const;
  /// Child by index in creation order; null when out of range.
  Transform* GetChild(int index) const;
  /// Child by "/" path of names (first match at each step); null when missing.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

 private:
  // The local values and parent the kept map was made from; a mismatch makes it again.
  struct WorldCache {
    Vec3 position, scale;
    Quat rotation;
    const Transform* parent = nullptr;
    std::uint64_t parentStamp = 0;
    std::uint64_t stamp = 0;  // 0: never made; otherwise unique, so children see a remake
    Affine map;
  };

  SceneObject* owner_;
  mutable WorldCache world_;
};

}  // namespace eng
