#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/rect_f.hpp"
#include "game/ui/content_glide.hpp"
#include "game/ui/dynamic_rect.hpp"

namespace eng {
class SceneObject;
class UiRect;
class UiScroll;
}  // namespace eng
class LoopListViewItem;
class UIAnimeClip;

/// Fill directions of a LoopListView: the first two scroll vertically, the others horizontally.
enum class LoopListType { Top2Bottom = 0, Bottom2Top = 1, Left2Right = 2, Right2Left = 3 };

/// A virtualised grid list on a scroll view (a UiScroll on the same object): `maxSize` data
/// items in lines of `ColumnCount` equal cells, shown by a pool of `mRendererCount` cells cloned
/// from `RenderGO`, enough for the view plus `cacheSize` lines. The caller keeps the data and
/// fills a cell through `updateAction` whenever the cell is given a data index; cells that
/// scroll into view play the entry clip `inAnimeName`. The list redraws itself each frame once
/// built; an unmoved list only tests that it has not moved.
///
/// Failures are logged, never thrown: an exhausted pool (logged once until a redraw succeeds;
/// the next frame tries again), a locate outside the items (nothing moves), a template without
/// LoopListViewItem (the clone is destroyed and the pool stops growing), a `ColumnCount` below 1
/// or a zero block size (nothing is built). Main thread only.
class LoopListView : public eng::Component {
 public:
  using UpdateAction = std::function<void(LoopListViewItem*, int)>;

  // Set on the template.
  std::string inAnimeName = "inItem";
  LoopListType loopListType = LoopListType::Top2Bottom;
  /// Reserve lines of cells beyond those that fit.
  int cacheSize = 1;
  /// Offset of the first cell from the content's start corner.
  eng::Vec2 padding;
  eng::Vec2 CellSize;
  /// Gaps between neighbouring cells, x and y.
  eng::Vec2 SpacingSize;
  /// Cells per line.
  int ColumnCount = 1;
  /// The cell template (usually an inactive child of the list).
  eng::Ref<eng::SceneObject> RenderGO;

  // Run-time state.
  eng::Ref<eng::UiScroll> scrollRect;
  eng::Ref<eng::UiRect> content;
  eng::Vec2 mMaskSize;
  eng::RectF mRectMask;
  int mRendererCount = 0;
  std::vector<eng::Ref<LoopListViewItem>> mList_items;
  /// One rectangle per data index, in index order.
  std::vector<DynamicRect> mDict_dRect;
  int maxSize = 0;
  UpdateAction updateAction;
  float padX = 0;
  float padY = 0;
  eng::Vec3 lastPoint;
  std::shared_ptr<UIAnimeClip> inAnimeClip;
  bool mHasInited = false;
  bool isInit = false;
  int initCount = 0;
  int minCount = 0;

  /// The usual entry: the first call builds the list, later ones refresh it (RefreshListData
  /// with `isAutoMove`). `maxSize` -1 keeps the item count.
  void InitListView(int maxSize, UpdateAction updateAction);
  /// Replaces the fill callback and, unless -1, the item count, then redraws every visible cell.
  /// A changed non-zero count with `isAutoMove` first jumps back to the start.
  void RefreshListData(UpdateAction updateAction, int maxSize, bool isAutoMove);
  /// Lays the rectangles and the content out for `maxSize` and frees every cell, drawing none.
  void RefreshDataProvider();
  void LocateRenderItemAtTarget(float target, float moveTime, bool isRef);
  /// Scrolls so that the line of data index `index` starts the view: at once (redrawing when
  /// `isRef`), or gliding over `moveTime` seconds of scaled time.
  void LocateRenderItemAtIndex(float index, float moveTime, bool isRef);
  void SetLoopListType(int type) { loopListType = static_cast<LoopListType>(type); }
  /// The centre of data index `index`'s cell in content coordinates, y up.
  eng::Vec2 GetGridPoint(int index) const;
  float GetBlockSizeX() const { return CellSize.x + SpacingSize.x; }
  float GetBlockSizeY() const { return CellSize.y + SpacingSize.y; }
  /// The scroll axes and the content's anchor point for the type, and the count that fits.
  void SetSlide();
  /// The redraw: frees cells whose rectangle left the view and gives free cells to rectangles
  /// that entered it. Skipped when the content has not moved, unless `isCompel`. False when the
  /// pool ran out (logged).
  bool UpdateRender(bool isCompel);
  /// The cell showing the rectangle of `rect`'s index, or null.
  LoopListViewItem* GetDynmicItem(const DynamicRect& rect) const;
  /// The first free cell, or null.
  LoopListViewItem* GetNullDynmicItem() const;
  void ClearAllListRenderDr();
  /// A glide is running.
  bool IsGliding() const { return glide_.running(); }

  void OnFrame() override;
  void OnDisabled() override;

 private:
  bool IsVertical() const {
    return loopListType == LoopListType::Top2Bottom || loopListType == LoopListType::Bottom2Top;
  }
  void FullInit(int count, UpdateAction action);
  void _UpdateDynmicRects(int count);
  void _SetListRenderSize(int count);
  void _UpdateChildTransformPos(LoopListViewItem& cell, int index) const;
  eng::Vec3 ContentLocal() const;

  std::vector<const DynamicRect*> collected_;
  bool poolLogged_ = false;
  ContentGlide glide_;
};
