/*
 * Places child rects on a grid, row by row from the top left. The parameterless Arrange gathers
 * the active children that have a UiRect and hands them to the other, which takes the column count
 * from the container's width.
 */
#include "engine/ui/ui_grid.hpp"

#include <cmath>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_rect.hpp"

namespace eng {

int UiGrid::ColumnsFor(float width) const {
  if (constraint == GridConstraint::FixedColumnCount) return std::max(1, constraintCount);
  float step = cellSize.x + spacing.x;
  if (!(step > 0)) return 1;
  // Four 100-wide cells with gaps of 10 need 430, as the last has no gap: (430 + 10) / 110 = 4.
  // The 0.001 keeps an exact fit from rounding down.
  float n = std::floor((width - paddingLeft - paddingRight + spacing.x + 0.001f) / step);
  return std::isfinite(n) && n > 1 ? SaturatingInt(n) : 1;
}

void UiGrid::Arrange() {
  SceneObject* o = sceneObject();
  if (!o) return;
  std::vector<UiRect*> children;
  for (auto& child : o->children())
    if (!child->IsDestroyed() && child->IsActiveSelf())
      if (UiRect* r = child->Get<UiRect>()) children.push_back(r);
  Arrange(children);
}

void UiGrid::Arrange(std::span<UiRect* const> children) {
  SceneObject* o = sceneObject();
  UiRect* self = o ? o->Get<UiRect>() : nullptr;
  if (!self) return;
  int columns = ColumnsFor(self->laidOutSize().x);
  int i = 0;
  for (UiRect* r : children) {
    int col = i % columns, row = i / columns;
    ++i;
    float x = paddingLeft + col * (cellSize.x + spacing.x);
    float y = paddingTop + row * (cellSize.y + spacing.y);
    Vec2 pivot = r->pivot();
    const Vec2 topLeft{0, 1};
    Vec2 position{x + cellSize.x * pivot.x, -(y + cellSize.y * (1 - pivot.y))};
    r->DriveFromGroup(topLeft, topLeft, cellSize, position);
  }
}

}  // namespace eng
