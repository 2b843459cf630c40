#pragma once
#include <span>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class UiRect;

enum class GridConstraint {
  /// As many columns as fit the container's width (at least one).
  Flexible,
  /// `constraintCount` columns.
  FixedColumnCount,
};

/// Places the active children of its object's rect on a grid of `cellSize` cells, in sibling
/// order, left to right then top to bottom from the top left, inside `padding`. Each child's
/// rect is anchored to the top left with the cell's size. Laid out by the canvas pass each frame
/// (a change to a child shows that frame, before drawing); removing the component leaves the
/// children where they are.
class UiGrid : public Component {
 public:
  /// Inner margins in canvas units.
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  /// Columns for a container `width` wide: with Flexible, (width - left - right + spacing.x)
  /// over (cell.x + spacing.x) rounded down, at least 1.
  int ColumnsFor(float width) const;
  /// Places the active children's rects now (the canvas pass does it each frame before laying
  /// them out); a child rect is only written where it differs, so an unchanged grid costs no
  /// layout.
  void Arrange();
  /// Arrange with the children's rects already found, in sibling order (the canvas pass).
  void Arrange(std::span<UiRect* const> children);
};

}  // namespace eng
