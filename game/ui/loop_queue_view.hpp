#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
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

/// A top-to-bottom scrolling log of rows of varying height on a scroll view (a UiScroll on the
/// same object), such as a message history. Several logs live under 64-bit keys and one shows at
/// a time; each keeps its newest `recycleCount` rows. A fixed pool of `cacheSize` cells cloned
/// from `RenderGO` shows the rows in view; the caller fills a cell through `updateAction` with
/// the row's 1-based place among the kept rows (and sets the cell's height).
///
/// Failures are logged, never thrown: an exhausted pool (once until a redraw succeeds; the next
/// frame tries again), a locate outside the log (nothing moves), an append to a log never
/// opened (ignored), a template without LoopListViewItem (the clone is destroyed and the pool
/// stops growing), a missing scroll view (nothing is built). Main thread only.
class LoopQueueView : public eng::Component {
 public:
  using UpdateAction = std::function<void(LoopListViewItem*, int)>;

  /// One log: its rows' rectangles in log coordinates (y the row's top edge, going down from 0).
  class QueueData {
   public:
    /// Rows ever added: the next row's Index.
    int tureCount = 0;
    /// Rows dropped from the front.
    int reCount = 0;
    /// Top edge of the next row.
    float lastY = 0;
    /// Height of the dropped rows, each with its spacing.
    float reLastY = 0;
    /// The kept rows, oldest first.
    std::deque<DynamicRect> mDict_dRect;
  };

  // Set on the template.
  std::string inAnimeName = "inItem";
  int cacheSize = 1;
  int recycleCount = 100;
  /// x: every row's x; y: extra height of the visible window.
  eng::Vec2 padding;
  /// y: gap below each row.
  eng::Vec2 SpacingSize;
  eng::Ref<eng::SceneObject> RenderGO;

  // Run-time state.
  std::map<std::uint64_t, QueueData> queueList;
  std::uint64_t nowType = 0;
  UpdateAction updateAction;
  eng::Ref<eng::UiScroll> scrollRect;
  eng::Ref<eng::UiRect> content;
  eng::Vec2 mMaskSize;
  eng::RectF mRectMask;
  int mRendererCount = 0;
  std::vector<eng::Ref<LoopListViewItem>> mList_items;
  bool mHasInited = false;
  float padY = 0;
  eng::Vec3 lastPoint;
  std::shared_ptr<UIAnimeClip> inAnimeClip;

  /// Opens log `_type` (made when new), frees every cell, builds the pool the first time,
  /// optionally scrolls to the bottom and redraws.
  void InitListView(std::uint64_t _type, UpdateAction _updateAction, bool isRefreshPos);
  /// Appends a row of height `h` to the open log, dropping the oldest beyond `recycleCount`;
  /// with `isMove` the view scrolls to the bottom. Only the new row plays the entry clip.
  void AddItem(float h, bool isMove);
  /// Forgets every log and frees every cell; the per-frame redraw stops until InitListView.
  void Clear(bool isRefresh);
  virtual void LocateRenderItemAtTarget(int target, float moveTime);
  /// Scrolls toward row `index` of the open log (dropped rows count), at once or gliding over
  /// `moveTime` seconds of scaled time.
  virtual void LocateRenderItemAtIndex(int index, float moveTime);
  float GetBlockSizeY() const { return SpacingSize.y; }
  /// Frees cells whose rows left the window and gives free cells to rows that entered it;
  /// skipped when the content has not moved unless `isCompel`. The row of Index `newCount`
  /// plays the entry clip. False when the pool ran out (logged).
  bool UpdateRender(bool isCompel, int newCount);
  /// A glide is running.
  bool IsGliding() const { return glide_.running(); }
  /// The open log, or null.
  const QueueData* Current() const;

  void OnFrame() override;

 private:
  QueueData* CurrentData();
  void SetUp();
  void _SetListRenderSize();
  void ScrollToBottom();
  void FreeAll();

  std::vector<const DynamicRect*> collected_;
  bool poolLogged_ = false;
  ContentGlide glide_;
};
