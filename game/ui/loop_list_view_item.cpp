/*
 * Stores a cell's rectangle as a copy and toggles its visibility.
 */
#include "game/ui/loop_list_view_item.hpp"

#include "engine/core/scene_object.hpp"

void LoopListViewItem::DRect(const DynamicRect* rect) {
  if (rect)
    mDRect = *rect;
  else
    mDRect.reset();
  sceneObject()->SetActive(rect != nullptr);
}
