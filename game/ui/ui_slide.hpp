#pragma once
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace eng {
class UiRect;
}

/// A vertical scrollbar on its track object, for a content rect scrolling inside its parent (the
/// viewport). The handle's length follows the viewport-to-content ratio (at least 50 units);
/// dragging the handle moves the content, and otherwise the handle follows the content wherever
/// it was moved (a scroll view, code). The handle is anchored so that y 0 is the top of its
/// travel and negative y moves it down; the content's y 0 shows its top, positive y scrolls
/// down. A content no taller than its view, a zero height or a track too short for the handle
/// leaves nothing to scroll: the scrollbar idles.
class UI_Slide : public eng::Component {
 public:
  /// The handle, a child of the track (set on the template).
  eng::Ref<eng::UiRect> siledBar;
  /// The content being scrolled.
  eng::Ref<eng::UiRect> target;
  /// The handle's travel: track length minus handle length (0: nothing to scroll).
  float maxL = 0;
  /// The content's overflow: content height minus viewport height.
  float maxDeep = 0;
  /// The handle is being dragged.
  bool isHold = false;
  /// Pointer position (screen pixels) at the last applied drag step.
  eng::Vec2 startPos;

  /// Binds the scrollbar to `_target` and sizes the handle; call again whenever its height
  /// changes. The handle goes back to the top.
  void init(eng::UiRect* _target);
  /// There is something to scroll.
  bool isActive() const { return maxL > 0 && maxDeep > 0; }

  void OnFrame() override;

 private:
  void Drag();
  void Follow();
};
