// The virtualised grid list: its layout over the four fill directions, locating, refreshing, a
// 1,000-item list dragged through with its pool, the entry clip and the logged failures.
#include "game/ui/loop_list_view.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_scroll.hpp"
#include "game/ui/loop_list_view_item.hpp"
#include "game/ui/ui_anime_array.hpp"
#include "tests/support/game_ui_world.hpp"

namespace {

using testing_support::RectDef;

// Builds lists with easy numbers: cell plus gap gives a step of 110 across and 55 down, and the
// expected positions in these tests are multiples of those steps plus padding.
class LoopListTest : public testing_support::GameUiWorld {
 protected:
  /// A list of `view` size on a canvas: cells of 100 by 50, gaps 10 by 5, padding (4, 6).
  LoopListView* Make(LoopListType type, int columns, eng::Vec2 view = {400, 300}, int cache = 1,
                     const std::string& clip = "") {
    MakeCanvas("Canvas");
    RectDef d;
    d.sizeDelta = view;
    eng::UiRect* rect = MakeImage("List", eng::Scene::FindByName("Canvas"), d)->sceneObject()->Get<eng::UiRect>();
    eng::SceneObject* obj = rect->sceneObject();
    RectDef c;
    // Only a starting anchor at the top left. A Right2Left list is later expected to have a
    // content pivot x of 1, so the list sets its own.
    c.anchorMin = c.anchorMax = c.pivot = {0, 1};
    c.sizeDelta = view;
    eng::UiRect* content = MakeRect("Content", obj, c);
    auto* scroll = obj->Add<eng::UiScroll>();
    scroll->content = eng::Ref<eng::UiRect>(content);
    eng::SceneObject* cell = eng::SceneObject::Create("Cell", obj);
    cell->Add<eng::UiRect>()->SetSizeDelta({100, 50});
    cell->Add<LoopListViewItem>();
    // The cell is a template under the list object, not under the content, and stays inactive so
    // that it doesn't appear as a row.
    cell->SetActive(false);
    auto* list = obj->Add<LoopListView>();
    // These fields have to be in place before InitListView builds from them; one test swaps
    // RenderGO between Make and that call.
    list->inAnimeName = clip;
    list->loopListType = type;
    list->cacheSize = cache;
    list->padding = {4, 6};
    list->CellSize = {100, 50};
    list->SpacingSize = {10, 5};
    list->ColumnCount = columns;
    list->RenderGO = eng::Ref<eng::SceneObject>(cell);
    return list;
  }
  /// Counts fills by data index.
  LoopListView::UpdateAction Counting() {
    // The counts add up over every list and refresh in a test, so tests that care about one step
    // clear `fills` first.
    return [this](LoopListViewItem*, int index) { ++fills[index]; };
  }
  // Collects the data indexes now on screen. A pooled cell that shows nothing has no DRect and is
  // skipped.
  static std::set<int> Shown(const LoopListView& list) {
    std::set<int> out;
    for (const auto& ref : list.mList_items)
      if (ref.Get() && ref.Get()->DRect()) out.insert(ref.Get()->DRect()->Index);
    return out;
  }
  // Scrolling down makes y grow from 0, while a Left2Right list scrolls towards negative x.
  static eng::Vec2 ContentAt(const LoopListView& list) { return list.content->anchoredPosition(); }

  std::map<int, int> fills;
};

// The first point adds half a cell to the padding: 4 + 100 / 2 = 54 and 6 + 50 / 2 = 31. Ten items
// at three per line need four lines, so a vertical list is 6 + 55 * 4 = 226 high, which is not
// stretched to the 300 view. Right2Left mirrors x within the view width: 400 - 164 = 236.
TEST_F(LoopListTest, GridPointsAndContentSizeFollowTheFillDirection) {
  // bx = 110, by = 55; padX = 54, padY = 31; three items per line.
  struct Case {
    LoopListType type;
    eng::Vec2 point4;       // index 4: line 1, slot 1
    eng::Vec2 contentSize;  // 10 items: 4 lines
  };
  const Case cases[] = {
      {LoopListType::Top2Bottom, {54 + 110, -(31 + 55)}, {400, 6 + 55 * 4}},
      {LoopListType::Bottom2Top, {54 + 110, 31 + 55}, {400, 6 + 55 * 4}},
      {LoopListType::Left2Right, {54 + 110, -(31 + 55)}, {4 + 110 * 4, 300}},
      {LoopListType::Right2Left, {400 - (54 + 110), -(31 + 55)}, {4 + 110 * 4, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    LoopListView* list = Make(c.type, 3);
    list->InitListView(10, Counting());
    EXPECT_EQ(list->GetGridPoint(4).x, c.point4.x);
    EXPECT_EQ(list->GetGridPoint(4).y, c.point4.y);
    EXPECT_EQ(list->content->size().x, c.contentSize.x);
    EXPECT_EQ(list->content->size().y, c.contentSize.y);
    // The rectangle's corner is the grid point, its size the cell's.
    EXPECT_EQ(list->mDict_dRect[4].ToString(), "index:4,x:" + std::to_string(static_cast<int>(c.point4.x)) + ",y:" +
                                                   std::to_string(static_cast<int>(c.point4.y)) + ",w:100,h:50");
    // The next pass makes another "Canvas" and finds it by name, so the old one must be gone
    // first.
    eng::DestroyNow(eng::Scene::FindByName("Canvas"));
  }
}

TEST_F(LoopListTest, SlideAxesAndTheCountThatFits) {
  LoopListView* list = Make(LoopListType::Top2Bottom, 3);
  list->InitListView(100, Counting());
  // The first build measured no view yet; the refresh sees 300 / 55 lines, 5.45 - 0.95 → 5.
  list->RefreshListData(Counting(), -1, false);
  EXPECT_EQ(list->minCount, 15);
  EXPECT_TRUE(list->scrollRect->vertical);
  EXPECT_FALSE(list->scrollRect->horizontal);
  EXPECT_EQ(list->content->pivot().y, 1);
  // Everything fits: both axes off, and locate always goes to the start.
  list->RefreshListData(Counting(), 12, false);
  EXPECT_FALSE(list->scrollRect->vertical);
  list->LocateRenderItemAtIndex(9, 0, true);
  EXPECT_EQ(ContentAt(*list).y, 0);

  LoopListView* h = Make(LoopListType::Right2Left, 2);
  h->InitListView(40, Counting());
  h->RefreshListData(Counting(), -1, false);
  EXPECT_TRUE(h->scrollRect->horizontal);
  EXPECT_FALSE(h->scrollRect->vertical);
  // A pivot x of 1 hangs the content from its right edge, where a Right2Left list begins.
  EXPECT_EQ(h->content->pivot().x, 1);
}

TEST_F(LoopListTest, LocateTargetsAndItsErrors) {
  LoopListView* one = Make(LoopListType::Top2Bottom, 1);
  one->InitListView(20, Counting());
  // With one column the index counts lines, and a fraction stops part way: 2.5 * 55 = 137.5.
  one->LocateRenderItemAtIndex(2.5f, 0, true);
  EXPECT_FLOAT_EQ(ContentAt(*one).y, 2.5f * 55);

  LoopListView* h = Make(LoopListType::Left2Right, 3);
  h->InitListView(60, Counting());
  for (float index : {0.0f, 1.0f, 3.0f}) {
    h->LocateRenderItemAtIndex(index, 0, true);
    EXPECT_EQ(ContentAt(*h).x, 0) << index;
  }
  h->LocateRenderItemAtIndex(9, 0, true);  // line 3: two lines in
  EXPECT_FLOAT_EQ(ContentAt(*h).x, -2 * 110);

  eng::LogCapture log;
  // Twenty items make 0 to 19 valid, so 20 is the first index past the end.
  one->LocateRenderItemAtIndex(20, 0, true);
  one->LocateRenderItemAtIndex(-1, 0, true);
  EXPECT_TRUE(log.HasError("Locate Index Error 20"));
  EXPECT_TRUE(log.HasError("Locate Index Error -1"));
  EXPECT_FLOAT_EQ(ContentAt(*one).y, 2.5f * 55) << "nothing moved";
}

TEST_F(LoopListTest, EmptyListsAndMinusOne) {
  LoopListView* list = Make(LoopListType::Top2Bottom, 3);
  // A count of -1 means "keep the current count", which is still 0 before the first build.
  list->InitListView(-1, Counting());  // before the build: 0
  EXPECT_EQ(list->maxSize, 0);
  EXPECT_TRUE(Shown(*list).empty());
  EXPECT_EQ(list->content->size().y, 6) << "padding only";
  list->LocateRenderItemAtIndex(0, 0, true);  // does nothing, logs nothing
  list->InitListView(30, Counting());
  // Cleared so that the fills checked below can come only from the redraw.
  fills.clear();
  list->InitListView(-1, Counting());  // after: keeps 30, redraws
  EXPECT_EQ(list->maxSize, 30);
  EXPECT_FALSE(fills.empty());
}

TEST_F(LoopListTest, RefreshJumpsToTheStartOnlyWithAutoMove) {
  for (bool autoMove : {true, false}) {
    LoopListView* list = Make(LoopListType::Top2Bottom, 3);
    list->InitListView(100, Counting());
    list->LocateRenderItemAtIndex(30, 0, true);
    ASSERT_GT(ContentAt(*list).y, 0);
    list->RefreshListData(Counting(), 90, autoMove);
    // One check covers both passes: the position must be 0 with autoMove and anything else without
    // it.
    EXPECT_EQ(ContentAt(*list).y == 0, autoMove);
    eng::DestroyNow(eng::Scene::FindByName("Canvas"));
  }
}

TEST_F(LoopListTest, AThousandItemsDraggedThroughKeepThePoolAndReplayOnlyNewCells) {
  LoopListView* list = Make(LoopListType::Top2Bottom, 5, {560, 300}, 1, "inItem");
  list->InitListView(1000, Counting());
  // Refreshes once the view can be measured, so the set taken as `before` is a full screen of
  // items.
  list->RefreshListData(Counting(), -1, false);
  ASSERT_NE(list->inAnimeClip, nullptr);
  const int pool = list->mRendererCount;
  // 300 / 55 is a little over 5, so six lines can show, and cacheSize adds one more: 7 lines of 5
  // cells make 35.
  EXPECT_EQ(pool, 5 * (6 + 1));
  const std::set<int> before = Shown(*list);
  ASSERT_FALSE(before.empty());
  // No cell of the forced redraw plays the entry clip.
  for (const auto& ref : list->mList_items) EXPECT_TRUE(ref->uiAnimeArray->options.empty());

  fills.clear();
  list->content->SetAnchoredPosition({0, 55 * 2});  // two lines down
  Frames(1);
  const std::set<int> after = Shown(*list);
  for (int i : after) {
    const bool stayed = before.count(i) > 0;
    // An item that stayed on screen must not be filled again, and a newly shown one must be.
    EXPECT_EQ(fills.count(i) > 0, !stayed) << i;
    for (const auto& ref : list->mList_items) {
      if (ref->DRect() && ref->DRect()->Index == i) {
        // Empty options mean that no clip was started, so only cells that took a new item play the
        // entry clip.
        EXPECT_EQ(ref->uiAnimeArray->options.empty(), stayed) << i;
      }
    }
  }
  // All the way through: never more cells than the pool, every item filled once it showed.
  for (int step = 0; step < 200; ++step) {
    // 1000 items at 5 per line make 200 lines, so each step moves by one line and the last one
    // brings item 999 into view.
    list->content->SetAnchoredPosition({0, 55.0f * static_cast<float>(step)});
    Frames(1);
    EXPECT_LE(Shown(*list).size(), static_cast<std::size_t>(pool));
  }
  EXPECT_EQ(static_cast<int>(list->mList_items.size()), pool);
  EXPECT_TRUE(fills.count(999) > 0);
}

TEST_F(LoopListTest, ANoReserveListLogsTheEmptyPoolOnceAndRetries) {
  // 330 / 55 = 6 lines exactly: a view moved half a line shows parts of seven.
  LoopListView* list = Make(LoopListType::Top2Bottom, 2, {300, 330}, 0);
  eng::LogCapture log;
  list->InitListView(100, Counting());
  // Six lines of two cells with no reserve. At offset 27 seven lines show in part, which needs 14
  // cells and leaves the pool two short.
  EXPECT_EQ(list->mRendererCount, 12);
  list->content->SetAnchoredPosition({0, 27});
  Frames(3);
  EXPECT_EQ(log.Count("循环列表缓存空间不足，请扩大CacheSize"), 1);
  // Since lastPoint still holds the old position, the list sees a difference every frame and tries
  // again, but the message is logged only once over the three frames.
  EXPECT_EQ(list->lastPoint.y, 0) << "not taken as drawn";
  list->content->SetAnchoredPosition({0, 0});
  // A forced redraw back at the top fits the 12 cells and returns true, which allows the next
  // shortage to be logged again.
  EXPECT_TRUE(list->UpdateRender(true));
  list->content->SetAnchoredPosition({0, 27});
  Frames(1);
  EXPECT_EQ(log.Count("循环列表缓存空间不足，请扩大CacheSize"), 2) << "logged again after a redraw succeeded";
}

TEST_F(LoopListTest, AGlideFollowsScaledTime) {
  LoopListView* list = Make(LoopListType::Top2Bottom, 3);
  list->InitListView(100, Counting());
  list->LocateRenderItemAtIndex(30, 0.5f, false);
  EXPECT_TRUE(list->IsGliding());
  Frames(3);
  const float partway = ContentAt(*list).y;
  EXPECT_GT(partway, 0);
  // The comparison below is exact because a glide given no scaled time must not move at all. The
  // scale is set back to 1 afterwards so that the same glide can finish.
  eng::Clock::timeScale = 0;
  Frames(30);
  EXPECT_EQ(ContentAt(*list).y, partway) << "halted at time scale 0";
  eng::Clock::timeScale = 1;
  Frames(40);
  EXPECT_FALSE(list->IsGliding());
  EXPECT_FLOAT_EQ(ContentAt(*list).y, 10 * 55);
}

TEST_F(LoopListTest, BrokenSetUpsAreLoggedAndBuildNothing) {
  eng::LogCapture log;
  // With no columns an index can't be split into line and slot, so the build must stop before
  // making cells.
  LoopListView* none = Make(LoopListType::Top2Bottom, 0);
  none->InitListView(10, Counting());
  EXPECT_TRUE(log.HasError("LoopListView needs ColumnCount of 1 or more"));
  EXPECT_TRUE(none->mList_items.empty());
  // Frames run after the failed build to show that the list's own updates cope with having no
  // cells.
  Frames(2);

  LoopListView* bare = Make(LoopListType::Top2Bottom, 3);
  // This template has a rectangle but no LoopListViewItem, the component through which the list
  // fills and tracks a cell.
  eng::SceneObject* plain = eng::SceneObject::Create("Plain", bare->sceneObject());
  plain->Add<eng::UiRect>();
  bare->RenderGO = eng::Ref<eng::SceneObject>(plain);
  bare->InitListView(10, Counting());
  EXPECT_TRUE(log.HasError("List没有为Item添加LoopListViewItem"));
  EXPECT_TRUE(bare->mList_items.empty());
  Frames(2);  // the pool stays empty; the redraw reports the shortage and goes on
}

}  // namespace
