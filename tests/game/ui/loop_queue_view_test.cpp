// The variable-height queue list: the cap and what dropping rows moves, the content's size and
// the scroll to the bottom, locating (dropped rows included), the entry clip on new rows only,
// separate logs per key and the logged failures.
#include "game/ui/loop_queue_view.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_scroll.hpp"
#include "game/ui/loop_list_view_item.hpp"
#include "game/ui/ui_anime_array.hpp"
#include "tests/support/game_ui_world.hpp"

namespace {

using testing_support::RectDef;

class LoopQueueTest : public testing_support::GameUiWorld {
 protected:
  /// A 300 x 200 view with gaps of 5 below rows, `cache` cells.
  LoopQueueView* Make(int cache = 12, const std::string& clip = "", bool withItem = true) {
    MakeCanvas("Canvas");
    RectDef d;
    d.sizeDelta = {300, 200};
    eng::SceneObject* obj = MakeImage("Log", eng::Scene::FindByName("Canvas"), d)->sceneObject();
    RectDef c;
    c.anchorMin = c.anchorMax = c.pivot = {0, 1};
    c.sizeDelta = {300, 200};
    eng::UiRect* contentRect = MakeRect("Content", obj, c);
    obj->Add<eng::UiScroll>()->content = eng::Ref<eng::UiRect>(contentRect);
    eng::SceneObject* cell = eng::SceneObject::Create("Row", obj);
    cell->Add<eng::UiRect>()->SetSizeDelta({300, 20});
    if (withItem) cell->Add<LoopListViewItem>();
    cell->SetActive(false);
    auto* view = obj->Add<LoopQueueView>();
    view->inAnimeName = clip;
    view->cacheSize = cache;
    view->padding = {4, 0};
    view->SpacingSize = {0, 5};
    view->RenderGO = eng::Ref<eng::SceneObject>(cell);
    return view;
  }
  LoopQueueView::UpdateAction Recording() {
    return [this](LoopListViewItem* cell, int place) { fills.emplace_back(cell->index, place); };
  }
  static std::set<int> Shown(const LoopQueueView& view) {
    std::set<int> out;
    for (const auto& ref : view.mList_items)
      if (ref.Get() && ref.Get()->DRect()) out.insert(ref.Get()->DRect()->Index);
    return out;
  }
  static float ContentY(const LoopQueueView& v) { return v.content->anchoredPosition().y; }

  /// (cell index = row Index + 1, place among the kept rows).
  std::vector<std::pair<int, int>> fills;
};

TEST_F(LoopQueueTest, The101stRowDropsTheFirstAndTheOldestKeptRowComesFirst) {
  LoopQueueView* view = Make();
  view->InitListView(7, Recording(), true);
  for (int i = 0; i < 100; ++i) view->AddItem(20, true);
  const LoopQueueView::QueueData& d = *view->Current();
  EXPECT_EQ(d.reCount, 0);
  EXPECT_FLOAT_EQ(view->content->size().y, 2500);
  view->AddItem(20, true);
  EXPECT_EQ(d.reCount, 1);
  EXPECT_EQ(d.tureCount, 101);
  EXPECT_FLOAT_EQ(d.reLastY, 25);
  EXPECT_EQ(d.mDict_dRect.size(), 100u);
  EXPECT_FLOAT_EQ(view->content->size().y, 2500) << "the 100 kept rows";
  EXPECT_FLOAT_EQ(ContentY(*view), 2300) << "at the bottom";
  EXPECT_TRUE(Shown(*view).count(100));

  // Back at the top: the oldest kept row (Index 1) sits at 0 and is the first place.
  fills.clear();
  view->content->SetAnchoredPosition({0, 0});
  Frames(1);
  EXPECT_EQ(*Shown(*view).begin(), 1);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.front(), std::make_pair(2, 1));
  for (const auto& ref : view->mList_items)
    if (ref->DRect() && ref->DRect()->Index == 1) {
      EXPECT_FLOAT_EQ(ref->sceneObject()->transform.localPosition.y, 0);
    }
}

TEST_F(LoopQueueTest, AShortLogKeepsTheViewsHeightAndTheBottomAtZero) {
  LoopQueueView* view = Make();
  view->InitListView(1, Recording(), true);
  view->AddItem(30, true);
  view->AddItem(60, true);
  EXPECT_FLOAT_EQ(view->content->size().y, 200);
  EXPECT_FLOAT_EQ(ContentY(*view), 0);
  EXPECT_EQ(Shown(*view), (std::set<int>{0, 1}));
}

TEST_F(LoopQueueTest, LocateTakesDroppedRowsAndLogsOutOfRange) {
  LoopQueueView* view = Make(12);
  view->recycleCount = 10;
  view->InitListView(1, Recording(), false);
  for (int i = 0; i < 30; ++i) view->AddItem(20, false);
  eng::LogCapture log;
  // Row 3 was dropped long ago; the step is the gap alone.
  view->LocateRenderItemAtIndex(3, 0);
  EXPECT_FALSE(log.HasError("Locate Index Error"));
  EXPECT_FLOAT_EQ(ContentY(*view), 15);
  view->LocateRenderItemAtTarget(30, 0);
  view->LocateRenderItemAtIndex(-1, 0);
  EXPECT_TRUE(log.HasError("Locate Index Error 30"));
  EXPECT_TRUE(log.HasError("Locate Index Error -1"));
  EXPECT_FLOAT_EQ(ContentY(*view), 15) << "nothing moved";
  // Capped by the pool: 30 + 2 - 12.
  view->LocateRenderItemAtIndex(29, 0.2f);
  EXPECT_TRUE(view->IsGliding());
  Frames(30);
  EXPECT_FALSE(view->IsGliding());
  // The target is 5 x 20, past the bottom, where the scroll view holds the content (250 - 200).
  EXPECT_FLOAT_EQ(ContentY(*view), 50);
}

TEST_F(LoopQueueTest, OnlyTheNewRowPlaysTheEntryClip) {
  LoopQueueView* view = Make(12, "inItem");
  view->InitListView(1, Recording(), true);
  ASSERT_NE(view->inAnimeClip, nullptr);
  view->AddItem(20, true);
  view->AddItem(20, true);
  for (const auto& ref : view->mList_items) ref->uiAnimeArray->options.clear();
  view->AddItem(20, true);
  int playing = 0;
  for (const auto& ref : view->mList_items)
    if (ref->DRect() && !ref->uiAnimeArray->options.empty()) {
      ++playing;
      EXPECT_EQ(ref->DRect()->Index, 2);
    }
  EXPECT_EQ(playing, 1);
  // Rows scrolled back into view never play it.
  for (int i = 0; i < 20; ++i) view->AddItem(20, true);
  for (const auto& ref : view->mList_items) ref->uiAnimeArray->options.clear();
  view->content->SetAnchoredPosition({0, 0});
  Frames(1);
  for (const auto& ref : view->mList_items) EXPECT_TRUE(ref->uiAnimeArray->options.empty());
}

TEST_F(LoopQueueTest, TwoKeysKeepSeparateLogs) {
  LoopQueueView* view = Make();
  view->InitListView(1, Recording(), true);
  for (int i = 0; i < 3; ++i) view->AddItem(20, true);
  view->InitListView(2, Recording(), true);
  EXPECT_TRUE(Shown(*view).empty());
  view->AddItem(40, true);
  EXPECT_EQ(Shown(*view), std::set<int>{0});
  EXPECT_EQ(view->Current()->tureCount, 1);
  view->InitListView(1, Recording(), true);
  EXPECT_EQ(Shown(*view), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(view->queueList.at(2).tureCount, 1);
}

TEST_F(LoopQueueTest, FailuresAreLoggedAndPlayGoesOn) {
  eng::LogCapture log;
  // 200 of view shows eight 20-high rows: two cells are too few, every frame tries again.
  LoopQueueView* small = Make(2);
  small->InitListView(1, Recording(), true);
  for (int i = 0; i < 8; ++i) small->AddItem(20, false);
  Frames(3);
  EXPECT_EQ(log.Count("循环列表缓存空间不足，请扩大CacheSize"), 1);
  EXPECT_EQ(Shown(*small).size(), 2u);

  small->Clear(true);
  small->AddItem(20, true);
  EXPECT_TRUE(log.HasError("which InitListView never opened"));

  LoopQueueView* bare = Make(3, "", false);
  bare->InitListView(1, Recording(), true);
  EXPECT_TRUE(log.HasError("没有为Item添加LoopListViewItem"));
  EXPECT_TRUE(bare->mList_items.empty());
  bare->AddItem(20, true);
  Frames(2);
}

}  // namespace
