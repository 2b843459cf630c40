/*
 * Keeps several row logs by key and draws the visible rows of the open one with a fixed pool of
 * cells. InitListView selects a log, builds the pool when needed and redraws; AddItem appends to
 * that log, so it must come later. Rows keep the coordinates they were added at, and once old rows
 * are dropped, reCount and reLastY carry the difference into the content's size, the window and
 * the number passed to updateAction. UpdateRender matches rows to cells after each append and
 * whenever the content has moved.
 */
#include "game/ui/loop_queue_view.hpp"

#include <algorithm>
#include <string>

#include "engine/assets/templates.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_grid.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_scroll.hpp"
#include "game/ui/loop_list_view_item.hpp"
#include "game/ui/ui_anime_array.hpp"
#include "game/ui/ui_anime_clip.hpp"

namespace {
constexpr float kRowWidth = 100;
}

const LoopQueueView::QueueData* LoopQueueView::Current() const {
  auto it = queueList.find(nowType);
  return it == queueList.end() ? nullptr : &it->second;
}

LoopQueueView::QueueData* LoopQueueView::CurrentData() {
  auto it = queueList.find(nowType);
  return it == queueList.end() ? nullptr : &it->second;
}

void LoopQueueView::InitListView(std::uint64_t _type, UpdateAction _updateAction, bool isRefreshPos) {
  nowType = _type;
  updateAction = std::move(_updateAction);
  queueList.try_emplace(_type);
  // Index values start at 0 in each log, so cells left over from another log could be taken for
  // rows of this one already on show.
  FreeAll();
  if (auto* own = sceneObject()->Get<eng::UiRect>()) mMaskSize = own->size();
  if (!mHasInited) SetUp();
  if (!mHasInited) return;
  _SetListRenderSize();
  if (isRefreshPos) ScrollToBottom();
  UpdateRender(true, -1);
}

void LoopQueueView::SetUp() {
  const std::string& name = sceneObject()->name;
  padY = padding.y;
  inAnimeClip = inAnimeName.empty() ? nullptr : UIAnimeClip::Load(inAnimeName);
  eng::UiScroll* scroll = sceneObject()->Get<eng::UiScroll>();
  if (!scroll || !scroll->content.Get()) {
    eng::LogError(name + ": LoopQueueView needs a UiScroll with a content on its object; nothing is built");
    return;
  }
  scrollRect = eng::Ref<eng::UiScroll>(scroll);
  content = scroll->content;
  scroll->vertical = true;
  scroll->horizontal = false;
  eng::UiRect* rect = content.Get();
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({0, 1});
  rect->SetPivot({0, 1});
  eng::SceneObject* contentObj = rect->sceneObject();
  if (auto* grid = contentObj->Get<eng::UiGrid>()) contentObj->Remove(grid);
  // The pool size does not follow from the view, so cacheSize has to cover the most rows that can
  // be in view at once.
  mRendererCount = cacheSize;
  auto liveChildren = [contentObj] {
    return std::count_if(contentObj->children().begin(), contentObj->children().end(),
                         [](const auto& c) { return !c->IsDestroyed(); });
  };
  // After Clear, InitListView comes here again; cells cloned earlier still count as children, so
  // the pool is not cloned twice.
  while (liveChildren() < mRendererCount) {
    eng::SceneObject* source = RenderGO.Get();
    if (!source) {
      eng::LogError(name + ": LoopQueueView has no RenderGO");
      break;
    }
    eng::SceneObject* clone = eng::Templates::Clone(*source, contentObj);
    if (!clone) break;
    clone->transform.SetLocalRotation(eng::Quat{});
    clone->transform.SetLocalScale({1, 1, 1});
    clone->layer = contentObj->layer;
    if (auto* cellRect = clone->Get<eng::UiRect>()) {
      cellRect->SetAnchorMin({0, 1});
      cellRect->SetAnchorMax({0, 1});
      cellRect->SetPivot({0, 1});
    }
    auto* item = clone->Get<LoopListViewItem>();
    if (!item) {
      // A cell the pool cannot use; keeping it would only fill the content.
      eng::LogError(name + "没有为Item添加LoopListViewItem");
      eng::DestroyNow(clone);
      break;
    }
    if (inAnimeClip && !item->uiAnimeArray) item->uiAnimeArray = std::make_shared<UIAnimeArray>(clone, 1.0f);
    mList_items.emplace_back(item);
    item->DRect(nullptr);
  }
  mHasInited = true;
}

void LoopQueueView::_SetListRenderSize() {
  const QueueData* d = Current();
  eng::UiRect* rect = content.Get();
  if (!d || !rect) return;
  // Three rows of 40 with gaps of 10 give lastY -150; once the first is dropped, reLastY is 50 and
  // the content is 100 high, or the view's height if that is more.
  rect->SetSize({rect->size().x, std::max(mMaskSize.y, -d->lastY - d->reLastY)});
  mRectMask = {0, -mMaskSize.y - padY, mMaskSize.x, mMaskSize.y + padY};
}

void LoopQueueView::ScrollToBottom() {
  const QueueData* d = Current();
  eng::UiRect* rect = content.Get();
  if (!d || !rect) return;
  const float h = -d->lastY - d->reLastY;
  rect->SetAnchoredPosition({0, std::max(h, mMaskSize.y) - mMaskSize.y});
}

void LoopQueueView::AddItem(float h, bool isMove) {
  QueueData* d = CurrentData();
  if (!d || !mHasInited) {
    eng::LogError(sceneObject()->name + ": LoopQueueView.AddItem on log " + std::to_string(nowType) +
                  ", which InitListView never opened; the row is ignored");
    return;
  }
  // Taken from the count of rows ever added, so it stays unique after old rows are dropped.
  const int newIndex = d->tureCount;
  // Dropping before appending keeps the log within recycleCount rows, though the newest row stays
  // even with a limit of 0.
  if (static_cast<int>(d->mDict_dRect.size()) >= recycleCount && !d->mDict_dRect.empty()) {
    d->reLastY += d->mDict_dRect.front().mRect.height + SpacingSize.y;
    d->mDict_dRect.pop_front();
    d->reCount += 1;
  }
  d->mDict_dRect.emplace_back(padding.x, d->lastY, kRowWidth, h, newIndex);
  d->lastY -= SpacingSize.y + h;
  _SetListRenderSize();
  if (isMove) ScrollToBottom();
  d->tureCount += 1;
  UpdateRender(true, newIndex);
}

void LoopQueueView::FreeAll() {
  for (const auto& ref : mList_items)
    if (LoopListViewItem* cell = ref.Get()) cell->DRect(nullptr);
}

// The rows and keys are gone afterwards, so AddItem is refused until InitListView opens a log
// again. With isRefresh the redraw finds no log and just records the content's position.
void LoopQueueView::Clear(bool isRefresh) {
  mHasInited = false;
  queueList.clear();
  FreeAll();
  if (isRefresh) UpdateRender(true, -1);
}

bool LoopQueueView::UpdateRender(bool isCompel, int newCount) {
  eng::UiRect* rect = content.Get();
  if (!rect) return true;
  const eng::Vec2 p = rect->anchoredPosition();
  const float dx = p.x - lastPoint.x;
  const float dy = p.y - lastPoint.y;
  if (dx * dx + dy * dy < 1e-10f && !isCompel) return true;
  const QueueData* d = Current();
  if (!d) {
    lastPoint = {p.x, p.y, 0};
    return true;
  }
  // Converts the view to log coordinates: with the content at 0, a view of 500, no padding and 50
  // dropped, the window starts at -550 and reaches up to the oldest kept row at -50.
  mRectMask.y = -p.y - mMaskSize.y + padY - d->reLastY;
  const DynamicRect mask(mRectMask.x, mRectMask.y, mRectMask.width, mRectMask.height, -1);
  collected_.clear();
  for (const DynamicRect& row : d->mDict_dRect) {
    // Rows are stored by their top edge; lowering by the height gives the span they cover, so y
    // -50 with height 40 covers -90 to -50.
    const DynamicRect hanging(row.mRect.x, row.mRect.y - row.mRect.height, row.mRect.width, row.mRect.height,
                              row.Index);
    if (hanging.Overlaps(mask)) collected_.push_back(&row);
  }
  for (const auto& ref : mList_items) {
    LoopListViewItem* cell = ref.Get();
    if (!cell || !cell->DRect()) continue;
    const int shown = cell->DRect()->Index;
    if (std::none_of(collected_.begin(), collected_.end(), [shown](const DynamicRect* r) { return r->Index == shown; }))
      cell->DRect(nullptr);
  }
  for (const DynamicRect* row : collected_) {
    const bool shown = std::any_of(mList_items.begin(), mList_items.end(), [row](const auto& ref) {
      const LoopListViewItem* cell = ref.Get();
      return cell && cell->DRect() && cell->DRect()->Index == row->Index;
    });
    if (shown) continue;
    LoopListViewItem* cell = nullptr;
    for (const auto& ref : mList_items)
      if (LoopListViewItem* c = ref.Get(); c && !c->DRect()) {
        cell = c;
        break;
      }
    if (!cell) {
      // More rows in view than cells: lastPoint stays, so the next frame tries again.
      if (!poolLogged_) eng::LogError(sceneObject()->name + ": 循环列表缓存空间不足，请扩大CacheSize");
      poolLogged_ = true;
      return false;
    }
    // The cell's index counts rows ever added, while the callback gets the place among the kept
    // rows: Index 100 with one row dropped gives 101 and 100.
    cell->index = row->Index + 1;
    cell->DRect(row);
    // The calls outside AddItem pass -1, which matches no row, so opening or scrolling a log plays
    // no clip.
    if (inAnimeClip && cell->uiAnimeArray && row->Index == newCount) {
      cell->uiAnimeArray->SetAnime(*inAnimeClip);
      cell->uiAnimeArray->init(nullptr);
    }
    if (updateAction) updateAction(cell, row->Index + 1 - d->reCount);
    // Adding the dropped height moves a row from log to content coordinates: y -50 with 50 dropped
    // lands at the top, 0.
    cell->sceneObject()->transform.SetLocalPosition({row->mRect.x, row->mRect.y + d->reLastY, 0});
  }
  poolLogged_ = false;
  lastPoint = {p.x, p.y, 0};
  return true;
}

void LoopQueueView::LocateRenderItemAtTarget(int target, float moveTime) { LocateRenderItemAtIndex(target, moveTime); }

// The index counts from the first row ever added; an empty log rejects any index.
void LoopQueueView::LocateRenderItemAtIndex(int index, float moveTime) {
  const QueueData* d = Current();
  if (!d || index < 0 || index > d->tureCount - 1) {
    eng::LogError(sceneObject()->name + ": Locate Index Error " + std::to_string(index));
    return;
  }
  eng::UiRect* rect = content.Get();
  if (!rect) return;
  const int a = std::max(0, std::min(index, d->tureCount + 2 - mRendererCount));
  const eng::Vec2 p = rect->anchoredPosition();
  const eng::Vec2 target{p.x, SpacingSize.y * static_cast<float>(a)};
  if (moveTime > 0 && sceneObject()->IsActiveInTree()) {
    glide_.Start(*this, content, p, target, moveTime);
    return;
  }
  glide_.Stop();
  rect->SetAnchoredPosition(target);
  UpdateRender(false, -1);
}

void LoopQueueView::OnFrame() {
  if (mHasInited) UpdateRender(false, -1);
}
