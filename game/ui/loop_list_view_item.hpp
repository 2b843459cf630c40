#pragma once
#include <memory>
#include <optional>

#include "game/ui/dynamic_rect.hpp"
#include "game/ui/ui_component.hpp"

class UIAnimeArray;

/// A cell of a virtualised list (LoopListView): the list clones it from its template, hands it a
/// data index through `DRect` and the fill callback, and frees it (none) when it scrolls away.
class LoopListViewItem : public UIComponent {
 public:
  /// The entry-animation player, made by the list when it has an entry clip.
  std::shared_ptr<UIAnimeArray> uiAnimeArray;
  /// The data index last given to the cell.
  int index = 0;

  /// The rectangle the cell shows; null: free.
  const DynamicRect* DRect() const { return mDRect ? &*mDRect : nullptr; }
  /// Shows the cell (active) for a rectangle, or hides it for none. The cell keeps its own copy,
  /// so the list may lay its rectangles out again while cells still show old ones.
  void DRect(const DynamicRect* rect);

 private:
  std::optional<DynamicRect> mDRect;
};
