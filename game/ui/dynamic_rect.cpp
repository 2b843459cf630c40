/*
 * Tests the rectangles of list entries for overlap and writes them as text.
 */
#include "game/ui/dynamic_rect.hpp"

#include "game/config/number_text.hpp"

DynamicRect::DynamicRect(float x, float y, float width, float height, int index)
    : mRect(x, y, width, height), Index(index) {}

bool DynamicRect::Overlaps(const DynamicRect& otherRect) const {
  const eng::RectF& o = otherRect.mRect;
  // Strict comparisons keep neighbours apart: x from 0 to 10 and x from 10 to 20 do not overlap,
  // since 10 > 10 fails.
  return o.xMax() > mRect.xMin() && o.xMin() < mRect.xMax() && o.yMax() > mRect.yMin() && o.yMin() < mRect.yMax();
}

std::string DynamicRect::ToString() const {
  return "index:" + std::to_string(Index) + ",x:" + FloatText(mRect.x) + ",y:" + FloatText(mRect.y) +
         ",w:" + FloatText(mRect.width) + ",h:" + FloatText(mRect.height);
}
