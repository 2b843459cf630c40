/*
 * Moves a content rect by drags or wheel input and keeps it within the viewport. OnDrag and Scroll
 * both end in MoveContent, which drops the disabled axes, writes the anchored position and calls
 * Clamp. Clamp measures the content in viewport space and applies one correction per enabled axis.
 */
#include "engine/ui/ui_scroll.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_rect.hpp"

namespace eng {
namespace {

// The content's bounds in the viewport's own space.
RectF BoundsIn(const UiRect& content, const UiRect& view) {
  Vec3 corners[4];
  content.GetWorldCorners(corners);
  Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
  for (const Vec3& c : corners) {
    Vec2 p = view.transform().InverseTransformPoint(c).xy();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return RectF::FromMinMax(lo, hi);
}

// How far the content must move on one axis to stay within the view; a content smaller than
// the view is placed by its pivot.
float AxisOffset(float min, float max, float viewMin, float viewMax, float pivot) {
  // With room to spare the span is widened to the view's length, so one shift fits both edges:
  // content 0 to 60 in a view 0 to 100 with pivot 1 becomes -40 to 60 and returns 40, resting at
  // the far edge. Larger content at 10 to 150 returns -10, closing the gap at the start.
  float excess = (viewMax - viewMin) - (max - min);
  if (excess > 0) {
    min -= excess * pivot;
    max += excess * (1 - pivot);
  }
  if (min > viewMin) return viewMin - min;
  if (max < viewMax) return viewMax - max;
  return 0;
}

}  // namespace

UiRect* UiScroll::ViewportRect() const {
  if (UiRect* v = viewport.Get()) return v;
  return sceneObject() ? sceneObject()->Get<UiRect>() : nullptr;
}

void UiScroll::MoveContent(Vec2 delta) {
  UiRect* c = content.Get();
  if (!c) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  if (delta != Vec2{}) c->SetAnchoredPosition(c->anchoredPosition() + delta);
  Clamp();
}

void UiScroll::Scroll(Vec2 wheel) {
  if (!std::isfinite(scrollSensitivity)) return;
  MoveContent(Vec2{wheel.x, -wheel.y} * scrollSensitivity);
}

void UiScroll::Clamp() {
  if (movement != ScrollMovement::Clamped) return;
  UiRect* c = content.Get();
  UiRect* v = ViewportRect();
  if (!c || !v || c == v) return;
  RectF b = BoundsIn(*c, *v);
  RectF view = v->rect();
  Vec2 offset;
  if (horizontal) offset.x = AxisOffset(b.xMin(), b.xMax(), view.xMin(), view.xMax(), c->pivot().x);
  if (vertical) offset.y = AxisOffset(b.yMin(), b.yMax(), view.yMin(), view.yMax(), c->pivot().y);
  // Tiny offsets are ignored, so rounding noise does not shift the content on each frame's clamp.
  if (!(std::fabs(offset.x) > 1e-4f || std::fabs(offset.y) > 1e-4f)) return;
  // The offset is in the viewport's space; the content moves in its parent's.
  SceneObject* parent = c->sceneObject()->parent();
  // Subtracting two converted points cancels the translation and leaves the offset turned and
  // scaled into the parent's space.
  Vec3 w0 = v->transform().TransformPoint({0, 0, 0});
  Vec3 w1 = v->transform().TransformPoint(Vec3(offset));
  Vec2 local = offset;
  if (parent) local = (parent->transform.InverseTransformPoint(w1) - parent->transform.InverseTransformPoint(w0)).xy();
  c->SetAnchoredPosition(c->anchoredPosition() + local);
}

void UiScroll::OnDrag(const PointerEvent& e) {
  UiRect* v = ViewportRect();
  if (!v) return;
  Vec2 now, before;
  if (!v->ScreenToLocal(e.position, now) || !v->ScreenToLocal(e.position - e.delta, before)) return;
  MoveContent(now - before);
}

}  // namespace eng
