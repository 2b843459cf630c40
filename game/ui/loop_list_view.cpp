/*
 * Shows a long list of data through a small pool of reused cells. FullInit clones the pool and
 * does the first draw; later calls go through RefreshListData, which swaps the callback and count
 * and forces a redraw. Each data index has a rectangle placed by GetGridPoint, and UpdateRender
 * compares these with a window that follows the content, frees cells that left it and hands free
 * ones to indices that entered. Cells and rectangles are matched by index, so a cell must be freed
 * before its data can be filled again.
 */
#include "game/ui/loop_list_view.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/templates.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_grid.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_scroll.hpp"
#include "game/config/number_text.hpp"
#include "game/ui/loop_list_view_item.hpp"
#include "game/ui/ui_anime_array.hpp"
#include "game/ui/ui_anime_clip.hpp"

void LoopListView::InitListView(int _maxSize, UpdateAction _updateAction) {
  RefreshListData(std::move(_updateAction), _maxSize, true);
}

// Until FullInit has run to its end, this call builds the list instead, and a count of -1 then
// means an empty list.
void LoopListView::RefreshListData(UpdateAction _updateAction, int _maxSize, bool isAutoMove) {
  if (!isInit) {
    FullInit(_maxSize == -1 ? 0 : _maxSize, std::move(_updateAction));
    return;
  }
  updateAction = std::move(_updateAction);
  if (_maxSize != -1) {
    // The jump runs before maxSize changes, so the content still returns to the start when the new
    // count is 0. It skips its own redraw because a forced one follows below.
    if (_maxSize != maxSize && maxSize != 0 && isAutoMove) LocateRenderItemAtTarget(0, 0, false);
    maxSize = _maxSize;
    _UpdateDynmicRects(maxSize);
    _SetListRenderSize(maxSize);
  }
  // UpdateRender passes over an index that already has a cell, so without this the cells in view
  // would keep their old content and never reach the new callback.
  ClearAllListRenderDr();
  SetSlide();
  UpdateRender(true);
}

// Once drawn, an unmoved list skips the per-frame redraw, so after this call the list stays blank
// until the content moves or a forced redraw runs.
void LoopListView::RefreshDataProvider() {
  _UpdateDynmicRects(maxSize);
  _SetListRenderSize(maxSize);
  ClearAllListRenderDr();
}

void LoopListView::FullInit(int count, UpdateAction action) {
  const std::string& name = sceneObject()->name;
  updateAction = std::move(action);
  maxSize = count;
  padX = padding.x + CellSize.x * 0.5f;
  padY = padding.y + CellSize.y * 0.5f;
  // A list with no cells per line or no block size would divide by zero below and never fill.
  const float block = IsVertical() ? GetBlockSizeY() : GetBlockSizeX();
  if (ColumnCount < 1 || block <= 0) {
    eng::LogError(name + ": LoopListView needs ColumnCount of 1 or more and a block size above 0 (ColumnCount " +
                  std::to_string(ColumnCount) + ", block " + FloatText(block) + "); nothing is built");
    return;
  }
  inAnimeClip = inAnimeName.empty() ? nullptr : UIAnimeClip::Load(inAnimeName);
  eng::UiScroll* scroll = sceneObject()->Get<eng::UiScroll>();
  if (!scroll || !scroll->content.Get()) {
    eng::LogError(name + ": LoopListView needs a UiScroll with a content on its object; nothing is built");
    return;
  }
  scroll->movement = eng::ScrollMovement::Clamped;
  scroll->scrollSensitivity = CellSize.y + SpacingSize.y;
  scrollRect = eng::Ref<eng::UiScroll>(scroll);
  content = scroll->content;
  SetSlide();
  if (auto* grid = content->sceneObject()->Get<eng::UiGrid>()) content->sceneObject()->Remove(grid);
  if (auto* own = sceneObject()->Get<eng::UiRect>()) mMaskSize = own->size();

  const float length = IsVertical() ? mMaskSize.y : mMaskSize.x;
  // A partly visible line needs cells too, hence the rounding up: a view 500 high with blocks of
  // 110 gives 5 lines, and with cacheSize 1 and 2 columns the pool is 12 cells.
  const int lines = static_cast<int>(std::ceil(length / block));
  mRendererCount = ColumnCount * (lines + cacheSize);
  // Laid out for the pool size first, so that each clone below has a rectangle at index k; the
  // real count may be smaller than the pool.
  _UpdateDynmicRects(mRendererCount);
  eng::SceneObject* contentObj = content->sceneObject();
  int k = 0;
  while (static_cast<int>(mList_items.size()) < mRendererCount) {
    eng::SceneObject* source = RenderGO.Get();
    if (!source) {
      eng::LogError(name + ": LoopListView has no RenderGO");
      break;
    }
    eng::SceneObject* clone = eng::Templates::Clone(*source, contentObj);
    if (!clone) break;
    clone->transform.SetLocalRotation(eng::Quat{});
    clone->transform.SetLocalScale({1, 1, 1});
    clone->layer = contentObj->layer;
    auto* item = clone->Get<LoopListViewItem>();
    if (!item) {
      // The cell could never join the pool, and the pool would wait for it for ever.
      eng::LogError(name + "没有为Item添加LoopListViewItem");
      eng::DestroyNow(clone);
      break;
    }
    if (inAnimeClip && !item->uiAnimeArray) item->uiAnimeArray = std::make_shared<UIAnimeArray>(clone, 1.0f);
    mList_items.emplace_back(item);
    item->DRect(&mDict_dRect[static_cast<std::size_t>(k)]);
    _UpdateChildTransformPos(*item, k);
    ++k;
  }
  _SetListRenderSize(mRendererCount);
  _UpdateDynmicRects(maxSize);
  _SetListRenderSize(maxSize);
  // The clones still hold the indices from the build; freeing them lets the draw below pass each
  // visible index to updateAction.
  ClearAllListRenderDr();
  UpdateRender(true);
  mHasInited = true;
  if (sceneObject()->IsActiveInTree() && IsEnabled()) {
    ++initCount;
    if (initCount > 3)
      eng::LogError(name + "列表被初始化了" + std::to_string(initCount) +
                    "次\n请检查代码逻辑是否正常，一般情况下LoopList只应被初始化一次");
  }
  isInit = true;
  LocateRenderItemAtTarget(0, 0, true);
}

eng::Vec2 LoopListView::GetGridPoint(int index) const {
  if (ColumnCount < 1) return {0, 0};
  const int line = index / ColumnCount;
  const int slot = index - line * ColumnCount;
  const float bx = GetBlockSizeX();
  const float by = GetBlockSizeY();
  const auto fl = static_cast<float>(line);
  const auto fs = static_cast<float>(slot);
  switch (loopListType) {
    case LoopListType::Top2Bottom: return {padX + bx * fs, -(padY + by * fl)};
    case LoopListType::Bottom2Top: return {padX + bx * fs, padY + by * fl};
    case LoopListType::Left2Right: return {padX + bx * fl, -(padY + by * fs)};
    case LoopListType::Right2Left: return {mMaskSize.x - (padX + bx * fl), -(padY + by * fs)};
  }
  return {0, 0};
}

// Rebuilding invalidates the pointers in collected_, which UpdateRender gathers anew on each pass;
// cells hold copies and are unaffected.
void LoopListView::_UpdateDynmicRects(int count) {
  mDict_dRect.clear();
  mDict_dRect.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const eng::Vec2 p = GetGridPoint(i);
    mDict_dRect.emplace_back(p.x, p.y, CellSize.x, CellSize.y, i);
  }
}

void LoopListView::_SetListRenderSize(int count) {
  eng::UiRect* rect = content.Get();
  if (!rect || ColumnCount < 1) return;
  const float lines = std::ceil(static_cast<float>(count) / static_cast<float>(ColumnCount));
  const eng::Vec2 size = rect->size();
  if (IsVertical()) {
    rect->SetSize({size.x, padding.y + GetBlockSizeY() * lines});
    mRectMask = {0, -mMaskSize.y, mMaskSize.x, mMaskSize.y};
  } else {
    rect->SetSize({padding.x + GetBlockSizeX() * lines, size.y});
    mRectMask = {0, -mMaskSize.y, mMaskSize.x + padX, mMaskSize.y + padY};
  }
}

void LoopListView::_UpdateChildTransformPos(LoopListViewItem& cell, int index) const {
  eng::Vec2 p = GetGridPoint(index);
  // Right2Left content is pinned by its right edge, where local x is 0, while GetGridPoint
  // measures from the left of the view; taking off the view width converts one to the other.
  if (loopListType == LoopListType::Right2Left) p.x -= mMaskSize.x;
  cell.sceneObject()->transform.SetLocalPosition({p.x, p.y, 0});
}

void LoopListView::SetSlide() {
  const bool vertical = IsVertical();
  const float length = vertical ? mMaskSize.y : mMaskSize.x;
  const float block = vertical ? GetBlockSizeY() : GetBlockSizeX();
  // The largest count that needs no scrolling. Subtracting 0.95 leaves out a last line unless more
  // than about 95% of its block fits: 500 / 110 is 4.55, less 0.95 is 3.6, so 4 lines, or 8 items
  // in 2 columns.
  minCount = block > 0 ? ColumnCount * static_cast<int>(std::ceil(length / block - 0.95f)) : 0;
  eng::UiScroll* scroll = scrollRect.Get();
  eng::UiRect* rect = content.Get();
  if (!scroll || !rect) return;
  // Anchors and pivot share the corner where index 0 sits, so an anchored position of 0 is the
  // start of the list in each direction.
  eng::Vec2 anchor{0, 1};
  switch (loopListType) {
    case LoopListType::Top2Bottom: anchor = {0, 1}; break;
    case LoopListType::Bottom2Top: anchor = {0, 0}; break;
    case LoopListType::Left2Right: anchor = {0, 1}; break;
    case LoopListType::Right2Left: anchor = {1, 1}; break;
  }
  scroll->vertical = vertical;
  scroll->horizontal = !vertical;
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot(anchor);
  // When all items fit, both scroll axes are switched off; LocateRenderItemAtIndex uses the same
  // test to stay at the start.
  if (minCount >= maxSize) {
    scroll->vertical = false;
    scroll->horizontal = false;
  }
}

void LoopListView::ClearAllListRenderDr() {
  for (const auto& ref : mList_items)
    if (LoopListViewItem* cell = ref.Get()) cell->DRect(nullptr);
}

LoopListViewItem* LoopListView::GetDynmicItem(const DynamicRect& rect) const {
  for (const auto& ref : mList_items) {
    LoopListViewItem* cell = ref.Get();
    if (cell && cell->DRect() && cell->DRect()->Index == rect.Index) return cell;
  }
  return nullptr;
}

LoopListViewItem* LoopListView::GetNullDynmicItem() const {
  for (const auto& ref : mList_items) {
    LoopListViewItem* cell = ref.Get();
    if (cell && !cell->DRect()) return cell;
  }
  return nullptr;
}

eng::Vec3 LoopListView::ContentLocal() const {
  const eng::UiRect* rect = content.Get();
  if (!rect) return {};
  const eng::Vec2 p = rect->anchoredPosition();
  return {p.x, p.y, 0};
}

bool LoopListView::UpdateRender(bool isCompel) {
  eng::UiRect* rect = content.Get();
  if (!rect) return true;
  const eng::Vec3 now = ContentLocal();
  const float dx = now.x - lastPoint.x;
  const float dy = now.y - lastPoint.y;
  if (dx * dx + dy * dy < 1e-10f && !isCompel) return true;
  const eng::Vec2 p{now.x, now.y};
  // Moves the window to the part of the content now in view. Rectangles store the cell's centre,
  // so padX or padY shifts the window to match: a Top2Bottom view 500 high, scrolled by 110 with
  // padY 50, starts at y -560.
  switch (loopListType) {
    case LoopListType::Top2Bottom: mRectMask.y = -mMaskSize.y - p.y + padY; break;
    case LoopListType::Bottom2Top: mRectMask.y = padY - p.y; break;
    case LoopListType::Left2Right:
    case LoopListType::Right2Left: mRectMask.x = padX - p.x; break;
  }
  const DynamicRect mask(mRectMask.x, mRectMask.y, mRectMask.width, mRectMask.height, -1);
  collected_.clear();
  for (const DynamicRect& r : mDict_dRect)
    if (r.Overlaps(mask)) collected_.push_back(&r);
  // Cells are freed before free ones are given out, so a cell that scrolls out can serve an index
  // that scrolls in during the same pass and the pool can stay small.
  for (const auto& ref : mList_items) {
    LoopListViewItem* cell = ref.Get();
    if (!cell || !cell->DRect()) continue;
    const int shown = cell->DRect()->Index;
    const bool stays =
        std::any_of(collected_.begin(), collected_.end(), [shown](const DynamicRect* r) { return r->Index == shown; });
    if (!stays) cell->DRect(nullptr);
  }
  for (const DynamicRect* r : collected_) {
    if (GetDynmicItem(*r)) continue;
    LoopListViewItem* cell = GetNullDynmicItem();
    if (!cell) {
      // The view asks for more cells than the pool holds; lastPoint stays, so the next frame
      // tries again.
      if (!poolLogged_) eng::LogError(sceneObject()->name + ": 循环列表缓存空间不足，请扩大CacheSize");
      poolLogged_ = true;
      return false;
    }
    cell->index = r->Index;
    cell->DRect(r);
    // Forced redraws refill cells without the clip; it plays for cells that enter as the list
    // scrolls.
    if (inAnimeClip && cell->uiAnimeArray && !isCompel) {
      cell->uiAnimeArray->SetAnime(*inAnimeClip);
      cell->uiAnimeArray->init(nullptr);
    }
    _UpdateChildTransformPos(*cell, r->Index);
    if (updateAction) updateAction(cell, r->Index);
  }
  poolLogged_ = false;
  lastPoint = now;
  return true;
}

void LoopListView::LocateRenderItemAtTarget(float target, float moveTime, bool isRef) {
  LocateRenderItemAtIndex(target, moveTime, isRef);
}

void LoopListView::LocateRenderItemAtIndex(float index, float moveTime, bool isRef) {
  if (maxSize == 0) return;
  if (index < 0 || index > static_cast<float>(maxSize - 1)) {
    eng::LogError(sceneObject()->name + ": Locate Index Error " + FloatText(index));
    return;
  }
  eng::UiRect* rect = content.Get();
  if (!rect || ColumnCount < 1) return;
  const float i = maxSize > minCount ? index : 0;
  const float line = i / static_cast<float>(ColumnCount);
  const eng::Vec2 p = rect->anchoredPosition();
  const float bx = GetBlockSizeX();
  const float by = GetBlockSizeY();
  eng::Vec2 target = p;
  switch (loopListType) {
    case LoopListType::Top2Bottom: target = {p.x, line * by}; break;
    case LoopListType::Bottom2Top: target = {p.x, -line * by}; break;
    case LoopListType::Left2Right: target = {-std::max(line - 1, 0.0f) * bx, p.y}; break;
    case LoopListType::Right2Left: target = {std::max(line - 1, 0.0f) * bx, p.y}; break;
  }
  if (moveTime > 0 && sceneObject()->IsActiveInTree()) {
    glide_.Start(*this, content, p, target, moveTime);
    return;
  }
  // A glide still running would go on moving the content away from this position.
  glide_.Stop();
  rect->SetAnchoredPosition(target);
  if (isRef) UpdateRender(false);
}

void LoopListView::OnFrame() {
  if (mHasInited) UpdateRender(false);
}

void LoopListView::OnDisabled() { initCount = 0; }
