#pragma once
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/ui/rect_f.hpp"

namespace eng {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

/// The layout rectangle of a UI object, placed on its parent's UiRect by anchors. Every value
/// is in canvas units (screen pixels at scale factor 1), y up.
///
/// The anchors are two points in the parent's rect, as fractions of its size (0, 0 bottom left,
/// 1, 1 top right); equal anchors pin the rect to a point, unequal ones stretch it with the
/// parent. `sizeDelta` is the rect's size minus the anchors' span; `anchoredPosition` is where
/// the pivot sits relative to the anchors' point of the same fraction. So:
///   size            = (anchorMax - anchorMin) * parentSize + sizeDelta
///   offsetMin       = anchoredPosition - sizeDelta * pivot        (bottom left edge from anchorMin)
///   offsetMax       = anchoredPosition + sizeDelta * (1 - pivot)  (top right edge from anchorMax)
///   localPosition.xy = the parent's rect point at lerp(anchorMin, anchorMax, pivot) + anchoredPosition
/// A parent without a UiRect counts as a zero-size rect at its origin.
///
/// The rect owns its transform's local x and y; z, rotation and scale stay free. Code may still
/// write `transform.localPosition` (or the world position): the rect notices at its next layout or
/// read and takes the new place as its anchored position, as if `SetAnchoredPosition` had been
/// called. When a rect is first laid out its transform's place stands and the anchored position
/// is taken from it, so a move made before then holds; in a template, give UI objects an
/// "anchoredPosition" in their UiRect's fields (it is applied after that first look). A rect is
/// laid out as it goes live, so a spawned window reads current transforms at once.
///
/// Setters lay the rect out at once (re-laying ancestors whose inputs changed first) and, when its
/// size changes, the rects below it, so reads right after writes are current, transforms
/// included. Reads of the rect (size, corners, anchored position) lay out on demand too. The
/// canvas pass each frame catches the rest: a new screen size, reparenting, transform moves.
/// Main thread only.
class UiRect : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v);
  /// The point the rect rotates and scales about, as a fraction of its size.
  Vec2 pivot() const { return pivot_; }
  /// Keeps the anchored position, so the rect moves around its new pivot.
  void SetPivot(Vec2 v);
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v);
  /// Bottom left edge relative to the anchorMin point.
  Vec2 offsetMin() const;
  /// Moves the bottom left edge; the top right edge stays.
  void SetOffsetMin(Vec2 v);
  /// Top right edge relative to the anchorMax point.
  Vec2 offsetMax() const;
  /// Moves the top right edge; the bottom left edge stays.
  void SetOffsetMax(Vec2 v);

  /// The rect in its own space: origin at the pivot, so x = -pivot.x * width.
  RectF rect() const;
  Vec2 size() const;
  float width() const { return size().x; }
  float height() const { return size().y; }
  /// Resizes keeping the pivot point where it is and the anchors as they are (only sizeDelta
  /// changes), the way the game's SetRectTransformSize does.
  void SetSize(Vec2 size);
  void SetWidth(float w) { SetSize({w, size().y}); }
  void SetHeight(float h) { SetSize({size().x, h}); }
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  /// World corners: bottom left, bottom right, top right, top left.
  void GetWorldCorners(Vec3 out[4]) const;
  /// A screen pixel (origin top left, y down, as Pointer) as a point in this rect's own space;
  /// false when the rect is on no canvas that is drawn.
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;
  /// The canvas this rect draws with: the nearest Canvas on this object or above; null when none.
  Canvas* canvas() const;

  /// Lays the rect out as it goes live, so a spawned or re-shown UI reads current transforms.
  void OnEnabled() override;

  // Engine internals: the canvas pass and the type registry.
  /// Lays out against the parent rect the pass found (null: none) when anything it depends on
  /// changed, and returns whether it did.
  bool LayoutIfChanged(const UiRect* parent);
  /// Laid-out size without re-laying out, for the pass.
  Vec2 laidOutSize() const { return size_; }
  /// For a root canvas: sets anchors at 0, pivot at the centre and the size, without laying out.
  void DriveAsRoot(Vec2 size);
  /// For a layout group (the grid): sets the rect where it differs, without laying out; the
  /// given anchored position wins over a moved transform.
  void DriveFromGroup(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchoredPosition);

 private:
  void EnsureLayout() const;
  void LayoutNow(const UiRect* parent) const;
  bool NeedsLayout(const UiRect* parent) const;
  /// Re-lays the rects below whose inputs changed, descending only where sizes changed.
  void LayOutChildren() const;
  /// Lays out, applies `change`, and lays out again with the new values.
  template <class F>
  void Change(F&& change);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  // Layout state. Mutable: reads lay the rect out on demand.
  mutable Vec2 anchoredPosition_;
  mutable Vec2 size_{100, 100};
  mutable Vec2 anchorPoint_;   // parent-space point the anchored position is measured from
  mutable Vec2 writtenLocal_;  // transform local x, y this rect last wrote or accepted
  mutable bool laidOut_ = false;
  mutable bool fieldsChanged_ = true;
  mutable bool positionGiven_ = false;  // a group set the anchored position: it beats the transform
  mutable HandleId seenParent_;
  mutable Vec2 seenParentSize_;
  mutable Vec2 seenParentPivot_;
};

}  // namespace eng
