#pragma once
#include "engine/core/component.hpp"
#include "engine/ui/pointer_event.hpp"

namespace eng {

class UiRect;

enum class ScrollMovement {
  /// The content may move anywhere.
  Unrestricted,
  /// The content's edges stay within the viewport (a content smaller than the viewport stays
  /// at its top left).
  Clamped,
};

/// A scroll view: `content` (a rect under `viewport`) moves within `viewport` (none: this
/// object's rect) when dragged, on the enabled axes. The viewport clips what is drawn and hit
/// below it. Code may write the content's anchored position at any time; the canvas pass clamps
/// it before drawing.
class UiScroll : public Component, public UiPointerListener {
 public:
  Ref<UiRect> content;
  Ref<UiRect> viewport;
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movement = ScrollMovement::Clamped;
  /// Canvas units moved per unit of wheel scroll (Scroll).
  float scrollSensitivity = 1;

  /// The viewport rect in use: `viewport`, else this object's rect.
  UiRect* ViewportRect() const;
  /// Moves the content by a wheel movement (x right, y up), times the sensitivity.
  void Scroll(Vec2 wheel);
  /// Moves the content by `delta` canvas units on the enabled axes, then clamps it.
  void MoveContent(Vec2 delta);
  /// Holds the content inside the viewport when clamped; the canvas pass calls it every frame.
  void Clamp();

  std::uint32_t ListenedPointerEvents() const override { return kDragEvents; }
  void OnDrag(const PointerEvent& e) override;
};

}  // namespace eng
