#pragma once
#include <string>

#include "engine/ui/rect_f.hpp"

/// One data index's place in a virtualised list: a rectangle in the list's content
/// coordinates (x and y its minimum corner, y up) and the index it stands for.
class DynamicRect {
 public:
  eng::RectF mRect;
  int Index = 0;

  DynamicRect(float x, float y, float width, float height, int index);
  /// The two overlap with positive area (touching edges do not).
  bool Overlaps(const DynamicRect& otherRect) const;
  /// "index:{0},x:{1},y:{2},w:{3},h:{4}" with the numbers as .NET writes them.
  std::string ToString() const;
};
