// "queue log": a variable-height queue list keeping 100 rows on a canvas of the UI demo scene,
// after 1,000 and after 100,000 appends, scrolled a little every frame through its kept rows.
// The redraw's time should not grow with the appends: only the kept rows are scanned.
#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_scroll.hpp"
#include "game/ui/loop_list_view_item.hpp"
#include "game/ui/loop_queue_view.hpp"
#include "support/alloc_count.hpp"

namespace {

// Builds a headless demo scene holding one queue list, then moves the list's content by hand. The
// constructor has no way to return a failure: when Load fails or no "Canvas" is found it stops
// early and view_ stays null, so view() has to be tested before use. The fill callback keeps this
// object's address, so a stage must stay where it was built.
class QueueStage : public bench_support::HeadlessGame {
 public:
  explicit QueueStage(int appends) : HeadlessGame("ashblade-queue-bench") {
    if (!Load("UiDemo")) return;
    Frames(2);
    eng::SceneObject* canvas = eng::Scene::FindByName("Canvas");
    if (!canvas) return;
    eng::SceneObject* obj = eng::SceneObject::Create("BenchQueue", canvas);
    obj->Add<eng::UiRect>()->SetSizeDelta({600, 600});
    eng::SceneObject* contentObj = eng::SceneObject::Create("Content", obj);
    auto* content = contentObj->Add<eng::UiRect>();
    content->SetSizeDelta({600, 600});
    obj->Add<eng::UiScroll>()->content = eng::Ref<eng::UiRect>(content);
    eng::SceneObject* cell = eng::SceneObject::Create("Row", obj);
    cell->Add<eng::UiRect>()->SetSizeDelta({600, 30});
    cell->Add<LoopListViewItem>();
    cell->SetActive(false);
    view_ = obj->Add<LoopQueueView>();
    view_->inAnimeName = "";
    view_->cacheSize = 24;
    view_->recycleCount = 100;
    view_->SpacingSize = {0, 4};
    view_->RenderGO = eng::Ref<eng::SceneObject>(cell);
    view_->InitListView(
        1, [this](LoopListViewItem*, int place) { filled_ += place; }, true);
    // Rows of 30 to 60, so the kept heights vary.
    for (int i = 0; i < appends; ++i) view_->AddItem(30.0f + static_cast<float>(i % 4) * 10, false);
  }
  LoopQueueView* view() const { return view_; }
  void Scroll(float dy) {
    eng::UiRect* content = view_->content.Get();
    y_ += dy;
    // Past the last full window of 600 the offset goes back to 0. With content 4900 high the limit
    // is 4300: from 0, steps of 23 reach 4301 on the 187th call, which restarts at the top.
    if (y_ > content->size().y - 600) y_ = 0;
    content->SetAnchoredPosition({0, y_});
  }
  long long filled() const { return filled_; }

 private:
  LoopQueueView* view_ = nullptr;
  float y_ = 0;
  // Sum of the places handed to the fill callback, read after the timed loop so the callback's
  // work has a used result.
  long long filled_ = 0;
};

void BM_QueueLog(benchmark::State& state) {
  QueueStage stage(static_cast<int>(state.range(0)));
  if (!stage.view() || !stage.view()->mHasInited) {
    state.SkipWithError("the queue list was not built");
    return;
  }
  // Scrolls 120 * 23 = 2760 units first, which keeps the building of the list and its first
  // redraws out of both the timing and the allocation count started below.
  for (int i = 0; i < 120; ++i) {
    stage.Scroll(23);
    stage.view()->UpdateRender(false, -1);
  }
  alloc_count::Scope allocations;
  for (auto _ : state) {
    stage.Scroll(23);
    benchmark::DoNotOptimize(stage.view()->UpdateRender(false, -1));
  }
  benchmark::DoNotOptimize(stage.filled());
  state.counters["keptRows"] = static_cast<double>(stage.view()->Current()->mDict_dRect.size());
  if (alloc_count::Counting() && state.iterations() > 0)
    state.counters["allocsPerFrame"] =
        static_cast<double>(allocations.Taken()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_QueueLog)->Name("queue log")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
