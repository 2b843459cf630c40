#pragma once
#include "engine/core/component.hpp"

namespace eng {

/// One alpha over an object and everything under it: multiplied into every graphic's colour
/// below, nested groups multiplying. Read each frame, so writes need no notice. At alpha 0 the
/// subtree is not drawn but still takes pointer hits, unless `pointerHits` is off.
class UiGroupAlpha : public Component {
 public:
  /// 0..1; values outside are held at the ends when drawn.
  float alpha = 1;
  /// Off: no graphic under this group takes pointer hits.
  bool pointerHits = true;
};

}  // namespace eng
