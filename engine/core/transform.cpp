/*
 * Derives world position, rotation, scale and map from local values and the chain of parents,
 * which is read through owner_. World getters keep what they compute, and a local setter that
 * changes a value drops what is kept here and below. World setters convert to local terms and end
 * in the local setters, so they drop kept values the same way. SetParent and SetSiblingIndex also
 * move the object between or within the lists that own it.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace eng {
namespace {

// Bit-equal values leave the kept ones right; a -0 for a 0 is a change, as it can show in sums.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// A NaN matches itself here when its bits are the same, where == would report a change on every
// call.
bool SameBits(Vec3 a, Vec3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

bool SameBits(const Quat& a, const Quat& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

}  // namespace

Transform* Transform::parent() const {
  SceneObject* p = owner_->parent();
  return p ? &p->transform : nullptr;
}

void Transform::SetLocalPosition(Vec3 p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  MarkMovedInternal();
}

void Transform::SetLocalRotation(Quat q) {
  if (SameBits(q, localRotation_)) return;
  localRotation_ = q;
  MarkMovedInternal();
}

void Transform::SetLocalScale(Vec3 s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  MarkMovedInternal();
}

// Drops the kept world values from here down. Clearing keptBelow_ makes the next call return at
// once, so several moves with no world value kept in between walk the subtree only once.
void Transform::MarkMovedInternal() {
  // Nothing kept here means nothing kept below either (see Keep).
  if (!keptBelow_) return;
  keptBelow_ = false;
  kept_ = 0;
  for (auto& child : owner_->children()) child->transform.MarkMovedInternal();
}

// Const getters write through here, to this transform and those above it, so reading world values
// of one tree from two threads at once is a data race. The walk up may stop at the first flagged
// transform because those above it are flagged already.
void Transform::Keep(Kept what) const {
  kept_ |= what;
  // Whatever keeps a value has every transform above it flagged, so a mark above reaches it.
  for (const Transform* t = this; t && !t->keptBelow_; t = t->parent()) t->keptBelow_ = true;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
  const Transform* up = parent();
  return up ? up->TransformPoint(p) : p;
}

// The columns x, y and z are where the scaled and rotated local axes land. The result refers to
// worldMap_, which a later rebuild overwrites, so copy it to hold it across a move.
const Affine& Transform::LocalToWorld() const {
  if (kept_ & kMap) return worldMap_;
  const Transform* up = parent();
  Affine local{localRotation_ * Vec3{localScale_.x, 0, 0}, localRotation_ * Vec3{0, localScale_.y, 0},
               localRotation_ * Vec3{0, 0, localScale_.z}, localPosition_};
  if (up) {
    const Affine* above = &up->LocalToWorld();
    // Axes are directions and take no offset from the parent; only t goes through Apply.
    auto turn = [above](Vec3 v) { return above->x * v.x + above->y * v.y + above->z * v.z; };
    local = {turn(local.x), turn(local.y), turn(local.z), above->Apply(local.t)};
  }
  worldMap_ = local;
  Keep(kMap);
  return worldMap_;
}

// Undoes the chain from the root down, at each level offset, then rotation, then scale. Unrotated,
// with position 10 and scale 2, a parent-space x of 14 gives (14 - 10) / 2 = 2. An axis scaled by
// 0 cannot be undone and gives 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* up = parent();
  Vec3 p = up ? up->InverseTransformPoint(world) : world;
  Vec3 v = localRotation_.Inverse() * (p - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vec3 Transform::position() const {
  const Transform* up = parent();
  if (!up) return localPosition_;
  if (!(kept_ & kPosition)) {
    worldPosition_ = up->TransformPoint(localPosition_);
    Keep(kPosition);
  }
  return worldPosition_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* up = parent();
  SetLocalPosition(up ? up->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  const Transform* up = parent();
  if (!up) return localRotation_;
  if (!(kept_ & kRotation)) {
    worldRotation_ = up->rotation() * localRotation_;
    Keep(kRotation);
  }
  return worldRotation_;
}

// The world rotation is parent times local, so the parent's inverse goes on the left. A root
// stores the argument as given, without normalizing it.
void Transform::SetRotation(Quat world) {
  const Transform* up = parent();
  SetLocalRotation(up ? (up->rotation().Inverse() * world).Normalized() : world);
}

// Multiplies scales axis by axis and ignores rotation, so 2 above 3 gives 6. The skew of a turned
// child under an unevenly scaled parent shows only in LocalToWorld.
Vec3 Transform::lossyScale() const {
  const Transform* up = parent();
  if (!up) return localScale_;
  if (!(kept_ & kScale)) {
    worldScale_ = Vec3::Scale(up->lossyScale(), localScale_);
    Keep(kScale);
  }
  return worldScale_;
}

void Transform::SetParent(SceneObject* parent, ParentMode mode) {
  SetParent(parent ? &parent->transform : nullptr, mode);
}

void Transform::SetParent(Transform* parentTransform, ParentMode mode) {
  SceneObject* self = owner_;
  if (self->IsDestroyed()) return;
  SceneObject* newParent = parentTransform ? parentTransform->sceneObject() : nullptr;
  // A root outside the active scene gets past this even with a null parent, so the call can bring
  // it into that scene.
  if (newParent == self->parent() && (newParent || self->scene() == &Scene::Active())) return;
  // Refuse cycles: a parent may not be this object or one of its descendants.
  for (SceneObject* p = newParent; p; p = p->parent())
    if (p == self) return;
  if (newParent && newParent->IsDestroyed()) return;

  // Read before the detach, while the old chain of parents still defines them.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();

  // Only objects in a scene can move; prototypes are assembled by the template loader.
  std::unique_ptr<SceneObject> owned = self->DetachInternal();
  if (!owned) return;
  if (newParent) {
    newParent->ChildrenInternal().push_back(std::move(owned));
    self->SetParentInternal(newParent, newParent->scene());
  } else {
    // Objects in use belong to the active scene, even when they came from the kept set.
    Scene& scene = Scene::Active();
    scene.AppendRootInternal(std::move(owned));
    self->SetParentInternal(nullptr, &scene);
  }
  if (mode == ParentMode::KeepWorld) {
    // These convert through parent(), so the new parent must be set by now. A world scale of 6
    // under a parent scale of 2 becomes 3; an axis where the parent has 0 becomes 0.
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent() ? parent()->lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  self->RefreshActivation();
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& kids = owner_->children();
  if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
  return &kids[static_cast<std::size_t>(index)]->transform;
}

// The first live child that matches a part is final: if it lacks the next part, a later sibling of
// the same name is not tried. An empty path looks for a child with an empty name, not for this
// object.
Transform* Transform::Find(std::string_view path) const {
  const SceneObject* at = owner_;
  std::size_t start = 0;
  while (at) {
    std::size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    const SceneObject* next = nullptr;
    for (auto& c : at->children())
      if (!c->IsDestroyed() && c->name == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    if (slash == std::string_view::npos) return &const_cast<SceneObject*>(next)->transform;
    at = next;
    start = slash + 1;
  }
  return nullptr;
}

// With neither parent nor scene, the object's own children are searched; it is not among them, so
// the answer is 0.
int Transform::GetSiblingIndex() const {
  const auto& list = owner_->parent() ? owner_->parent()->children()
                                      : (owner_->scene() ? owner_->scene()->roots() : owner_->children());
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == owner_) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto* list = owner_->parent() ? &owner_->parent()->ChildrenInternal()
                                : (owner_->scene() ? &owner_->scene()->RootsInternal() : nullptr);
  if (!list || list->empty()) return;
  int from = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == index) return;
  auto item = std::move((*list)[static_cast<std::size_t>(from)]);
  // The index is the place after the move: taking A from 0 to 2 in A B C D leaves B C D, then
  // gives B C A D.
  list->erase(list->begin() + from);
  list->insert(list->begin() + index, std::move(item));
  World::MarkStructureChanged();
}

}  // namespace eng
