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
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject* sceneObject() const { return owner_; }

  // Read-only views of the local fields. Writes go through the setters, which tell this
  // transform and those below it that their kept world values are out of date.
  const Vec3& localPosition = localPosition_;
  const Quat& localRotation = localRotation_;
  const Vec3& localScale = localScale_;
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
  /// Product of the scales up the chain (exact when rotations are multiples of 180 degrees).
  Vec3 lossyScale() const;

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  /// The local-to-world map. For drawing: it may differ from TransformPoint in the last bit,
  /// and the rules keep TransformPoint's exact sums.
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

  /// Forgets the kept world values here and below; for the scene object when its parent changes.
  void MarkMovedInternal();

 private:
  // World values are kept from the call that first works them out until a local field here or
  // above changes, or the parent does. Each is the same sum the walk up the chain makes, so a
  // kept value is the walked one to the bit.
  enum Kept : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kMap = 8 };
  void Keep(Kept what) const;

  SceneObject* owner_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  mutable std::uint8_t kept_ = 0;  // which of this transform's world values are current
  // Something here or below may be kept; false means nothing is, so a mark stops here.
  mutable bool keptBelow_ = false;
  mutable Vec3 worldPosition_, worldScale_;
  mutable Quat worldRotation_;
  mutable Affine worldMap_;
};

}  // namespace eng
