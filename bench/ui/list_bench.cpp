// "list 10k": a virtualised grid list of 10,000 items in five columns on a canvas of the UI demo
// scene, scrolled a little every frame (cells leave and enter, each entering one filled), and the
// same list at rest, where a redraw costs only its test that the content has not moved. Reports
// the redraw's time and heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_scroll.hpp"
#include "game/ui/loop_list_view.hpp"
#include "game/ui/loop_list_view_item.hpp"
#include "support/alloc_count.hpp"

namespace {

constexpr int kItems = 10000;
constexpr int kColumns = 5;

class ListStage : public bench_support::HeadlessGame {
 public:
  ListStage() : HeadlessGame("ashblade-list-bench") {
    if (!Load("UiDemo")) return;
    Frames(2);
    eng::SceneObject* canvas = eng::Scene::FindByName("Canvas");
    if (!canvas) return;
    eng::SceneObject* obj = eng::SceneObject::Create("BenchList", canvas);
    obj->Add<eng::UiRect>()->SetSizeDelta({600, 840});
    eng::SceneObject* contentObj = eng::SceneObject::Create("Content", obj);
    auto* content = contentObj->Add<eng::UiRect>();
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({600, 840});
    auto* scroll = obj->Add<eng::UiScroll>();
    scroll->content = eng::Ref<eng::UiRect>(content);
    eng::SceneObject* cell = eng::SceneObject::Create("Cell", obj);
    cell->Add<eng::UiRect>()->SetSizeDelta({110, 110});
    cell->Add<LoopListViewItem>();
    cell->SetActive(false);
    list_ = obj->Add<LoopListView>();
    list_->inAnimeName = "";
    list_->padding = {8, 8};
    list_->CellSize = {110, 110};
    list_->SpacingSize = {8, 8};
    list_->ColumnCount = kColumns;
    list_->RenderGO = eng::Ref<eng::SceneObject>(cell);
    list_->InitListView(kItems, [this](LoopListViewItem*, int index) { filled_ += index; });
    list_->RefreshListData(list_->updateAction, -1, false);
  }
  LoopListView* list() const { return list_; }
  /// Moves the content by `dy` within the list's length, wrapping to the start.
  void Scroll(float dy) {
    eng::UiRect* content = list_->content.Get();
    y_ += dy;
    if (y_ > content->size().y - 840) y_ = 0;
    content->SetAnchoredPosition({0, y_});
  }
  long long filled() const { return filled_; }

 private:
  LoopListView* list_ = nullptr;
  float y_ = 0;
  long long filled_ = 0;
};

void BM_List10kScrolled(benchmark::State& state) {
  ListStage stage;
  if (!stage.list() || !stage.list()->mHasInited) {
    state.SkipWithError("the list was not built");
    return;
  }
  for (int i = 0; i < 120; ++i) {
    stage.Scroll(37);
    stage.list()->UpdateRender(false);
  }
  alloc_count::Scope allocations;
  for (auto _ : state) {
    stage.Scroll(37);
    benchmark::DoNotOptimize(stage.list()->UpdateRender(false));
  }
  benchmark::DoNotOptimize(stage.filled());
  if (alloc_count::Counting() && state.iterations() > 0)
    state.counters["allocsPerFrame"] =
        static_cast<double>(allocations.Taken()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_List10kScrolled)->Name("list 10k")->Unit(benchmark::kMicrosecond);

void BM_List10kAtRest(benchmark::State& state) {
  ListStage stage;
  if (!stage.list() || !stage.list()->mHasInited) {
    state.SkipWithError("the list was not built");
    return;
  }
  stage.list()->UpdateRender(true);
  for (auto _ : state) benchmark::DoNotOptimize(stage.list()->UpdateRender(false));
}
BENCHMARK(BM_List10kAtRest)->Name("list 10k at rest")->Unit(benchmark::kNanosecond);

}  // namespace
