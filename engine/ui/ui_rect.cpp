/*
 * Turns anchors, pivot, size delta and anchored position into a size and a local x and y on the
 * transform, and reads a moved transform back into the anchored position. Setters go through
 * Change, reads such as size through EnsureLayout and the canvas pass through LayoutIfChanged;
 * these paths meet in LayoutNow. Parents must be laid out before children, as a child computes
 * from its parent's stored size and remembers what it saw, which is how NeedsLayout finds stale
 * rects.
 */
#include "engine/ui/ui_rect.hpp"

#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_counters.hpp"

namespace eng {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// Looks only at the direct parent: an object without a UiRect in between ends the chain, and rects
// below it lay out without a parent rect.
UiRect* ParentRectOf(const SceneObject* o) {
  SceneObject* p = o ? o->parent() : nullptr;
  return p ? p->Get<UiRect>() : nullptr;
}

}  // namespace

bool UiRect::NeedsLayout(const UiRect* parent) const {
  if (!laidOut_ || fieldsChanged_) return true;
  HandleId pid = parent ? parent->Handle() : HandleId{};
  if (!(pid == seenParent_)) return true;
  if (parent && (parent->size_ != seenParentSize_ || parent->pivot_ != seenParentPivot_)) return true;
  const Vec3& local = sceneObject()->transform.localPosition;
  return local.x != writtenLocal_.x || local.y != writtenLocal_.y;
}

void UiRect::LayoutNow(const UiRect* parent) const {
  SceneObject* owner = sceneObject();
  if (!owner) return;
  // For example, a parent of 200 x 100 with a centred pivot has parentMin -100, -50. Anchors 0, 0
  // and 1, 1 give aMin -100, -50 and aMax 100, 50, and a sizeDelta of -20, -10 then yields a size
  // of 180 x 90.
  Vec2 parentSize = parent ? parent->size_ : Vec2{};
  Vec2 parentPivot = parent ? parent->pivot_ : Vec2{};
  Vec2 parentMin = -Mul(parentPivot, parentSize);
  Vec2 aMin = parentMin + Mul(anchorMin_, parentSize);
  Vec2 aMax = parentMin + Mul(anchorMax_, parentSize);
  size_ = (aMax - aMin) + sizeDelta_;
  anchorPoint_ = aMin + Mul(aMax - aMin, pivot_);

  const Vec3& local = owner->transform.localPosition;
  bool moved = !laidOut_ || local.x != writtenLocal_.x || local.y != writtenLocal_.y;
  if (moved && !positionGiven_) {
    // Someone placed the transform (or this is the first look): the place stands.
    anchoredPosition_ = Vec2{local.x, local.y} - anchorPoint_;
  } else {
    Vec2 p = anchorPoint_ + anchoredPosition_;
    owner->transform.SetLocalPosition({p.x, p.y, local.z});
  }
  // local refers to the transform's own position, so this stores the value just written or
  // accepted, and the next NeedsLayout sees no move.
  writtenLocal_ = {local.x, local.y};
  laidOut_ = true;
  fieldsChanged_ = false;
  positionGiven_ = false;
  seenParent_ = parent ? parent->Handle() : HandleId{};
  seenParentSize_ = parentSize;
  seenParentPivot_ = parentPivot;
  ++UiWork().rectLayouts;
}

bool UiRect::LayoutIfChanged(const UiRect* parent) {
  if (!NeedsLayout(parent)) return false;
  LayoutNow(parent);
  return true;
}

void UiRect::EnsureLayout() const {
  const SceneObject* owner = sceneObject();
  if (!owner) return;
  // The chain of rects above this one, top first; short, and never re-entered.
  static std::vector<const UiRect*> chain;
  chain.clear();
  for (const UiRect* r = this; r; r = ParentRectOf(r->sceneObject())) chain.push_back(r);
  const UiRect* top = chain.back();
  if (Canvas* c = top->sceneObject()->Get<Canvas>(); c && c->IsRootCanvas()) c->ApplyRootLayout();
  const UiRect* parent = nullptr;
  // Top first, because NeedsLayout compares with the parent's size_, which must already be
  // current.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if ((*it)->NeedsLayout(parent)) (*it)->LayoutNow(parent);
    parent = *it;
  }
}

void UiRect::LayOutChildren() const {
  for (auto& child : sceneObject()->children()) {
    if (child->IsDestroyed()) continue;
    UiRect* r = child->Get<UiRect>();
    if (!r || !r->NeedsLayout(this)) continue;
    Vec2 before = r->size_;
    r->LayoutNow(this);
    // Children depend on this rect's size and pivot, and their positions are relative to it, so a
    // rect that only moved needs no descent.
    if (r->size_ != before) r->LayOutChildren();
  }
}

template <class F>
void UiRect::Change(F&& change) {
  // Takes in any pending transform move first; otherwise LayoutNow below would see that move and
  // overwrite an anchored position that change has just set.
  EnsureLayout();
  Vec2 sizeBefore = size_, pivotBefore = pivot_;
  change();
  fieldsChanged_ = true;
  LayoutNow(ParentRectOf(sceneObject()));
  if (size_ != sizeBefore || pivot_ != pivotBefore) LayOutChildren();
}

void UiRect::SetAnchorMin(Vec2 v) {
  if (v != anchorMin_) Change([&] { anchorMin_ = v; });
}
void UiRect::SetAnchorMax(Vec2 v) {
  if (v != anchorMax_) Change([&] { anchorMax_ = v; });
}
void UiRect::SetPivot(Vec2 v) {
  if (v != pivot_) Change([&] { pivot_ = v; });
}
void UiRect::SetSizeDelta(Vec2 v) {
  if (v != sizeDelta_) Change([&] { sizeDelta_ = v; });
}

Vec2 UiRect::anchoredPosition() const {
  EnsureLayout();
  return anchoredPosition_;
}

void UiRect::SetAnchoredPosition(Vec2 v) {
  // No equality test as in the other setters: the stored value may be out of date until Change has
  // laid the rect out.
  Change([&] { anchoredPosition_ = v; });
}

Vec2 UiRect::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vec2 UiRect::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void UiRect::SetOffsetMin(Vec2 v) {
  Change([&] {
    // With pivot 0.5, sizeDelta 100 and anchored position 0 on one axis, this edge sits at -50.
    // Setting it to -30 gives offset 20, sizeDelta 80 and anchored position 10, so the opposite
    // edge stays at 10 + 40 = 50.
    Vec2 offset = v - (anchoredPosition_ - Mul(sizeDelta_, pivot_));
    sizeDelta_ -= offset;
    anchoredPosition_ += Mul(offset, Vec2{1, 1} - pivot_);
  });
}

void UiRect::SetOffsetMax(Vec2 v) {
  Change([&] {
    Vec2 offset = v - (anchoredPosition_ + Mul(sizeDelta_, Vec2{1, 1} - pivot_));
    sizeDelta_ += offset;
    anchoredPosition_ += Mul(offset, pivot_);
  });
}

Vec2 UiRect::size() const {
  EnsureLayout();
  return size_;
}

RectF UiRect::rect() const {
  Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void UiRect::SetSize(Vec2 s) {
  Vec2 now = size();
  // Works by the difference, since size and sizeDelta are not equal on stretched anchors: a width
  // of 180 with sizeDelta -20, set to 150, gets sizeDelta -50.
  if (s != now) SetSizeDelta(sizeDelta_ + (s - now));
}

void UiRect::SetSizeWithCurrentAnchors(RectAxis axis, float s) {
  Vec2 target = size();
  (axis == RectAxis::Horizontal ? target.x : target.y) = s;
  SetSize(target);
}

void UiRect::GetWorldCorners(Vec3 out[4]) const {
  RectF r = rect();
  const Vec3 local[4] = {
      {r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMin(), r.yMax(), 0}};
  for (int i = 0; i < 4; ++i) out[i] = sceneObject() ? transform().TransformPoint(local[i]) : local[i];
}

bool UiRect::ScreenToLocal(Vec2 screen, Vec2& local) const {
  Canvas* c = canvas();
  if (!c || !sceneObject()) return false;
  Canvas* root = c->rootCanvas();
  EnsureLayout();
  Vec3 world;
  if (!root->ScreenToWorld(screen, world)) return false;
  local = transform().InverseTransformPoint(world).xy();
  return true;
}

Canvas* UiRect::canvas() const { return sceneObject() ? sceneObject()->GetInParent<Canvas>() : nullptr; }

void UiRect::OnEnabled() { EnsureLayout(); }

void UiRect::DriveAsRoot(Vec2 s) {
  Vec2 delta = s;  // anchors at 0: the size is all size delta
  if (anchorMin_ == Vec2{} && anchorMax_ == Vec2{} && pivot_ == Vec2{0.5f, 0.5f} && sizeDelta_ == delta) return;
  anchorMin_ = anchorMax_ = Vec2{};
  pivot_ = {0.5f, 0.5f};
  sizeDelta_ = delta;
  fieldsChanged_ = true;
}

void UiRect::DriveFromGroup(Vec2 aMin, Vec2 aMax, Vec2 delta, Vec2 position) {
  const SceneObject* o = sceneObject();
  // A transform moved since the last layout must be driven back even when the given values match
  // the stored ones.
  bool moved =
      o && (o->transform.localPosition.x != writtenLocal_.x || o->transform.localPosition.y != writtenLocal_.y);
  if (aMin == anchorMin_ && aMax == anchorMax_ && delta == sizeDelta_ && position == anchoredPosition_ && laidOut_ &&
      !moved)
    return;
  anchorMin_ = aMin;
  anchorMax_ = aMax;
  sizeDelta_ = delta;
  anchoredPosition_ = position;
  // Makes LayoutNow write this position to the transform, even on the first layout, where it would
  // otherwise adopt the transform's place.
  positionGiven_ = true;
  fieldsChanged_ = true;
}

}  // namespace eng
