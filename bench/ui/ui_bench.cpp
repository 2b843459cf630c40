// Layout and drawing of a canvas of 2,000 elements per frame: unchanged, with one element
// changing, with everything moving, and laid out afresh. An unchanged canvas must cost the same
// after ten frames as after ten thousand, and build nothing (the counters show it).
//
// "Frame" cases run whole frames; the other modules' passes that look through every live
// component each frame (drawables, animation, particles) grow with the UI's 4,000 components
// too. "Pass" cases time the canvas pass alone (UiSystem::Update: validation, layout, meshes,
// draw lists); drawing replays the lists, one call per batch.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/null/null_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_counters.hpp"
#include "engine/ui/ui_grid.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

constexpr int kElements = 2000;

struct Stage {
  eng::NullRenderer renderer{1920, 1080};
  eng::NullEventPump events;
  std::unique_ptr<eng::App> app;
  eng::UiRect* content = nullptr;
  std::vector<eng::UiImage*> images;

  Stage() {
    eng::AppOptions options;
    options.headless = true;
    app = std::make_unique<eng::App>(renderer, events, options);
    eng::UiSystem::ResetForTests();
    eng::SceneObject::Create("Camera")->Add<eng::Camera>();  // as in every scene; drawing looks for one
    auto* root = eng::SceneObject::Create("Canvas");
    root->Add<eng::Canvas>();
    // Windows of 100 elements each: a panel holding a grid of icons, bars and rings.
    auto atlas = std::make_shared<eng::Texture>(64, 64);
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->texture = atlas;
    sprite->w = sprite->h = 32;
    content = root->Get<eng::UiRect>();
    for (int w = 0; w < kElements / 100; ++w) {
      auto* panel = eng::SceneObject::Create("Panel", root)->Add<eng::UiRect>();
      panel->SetAnchorMin({0, 0});
      panel->SetAnchorMax({1, 1});
      panel->SetSizeDelta({-40.0f - w, -40.0f - w});
      auto* grid = panel->sceneObject()->Add<eng::UiGrid>();
      grid->cellSize = {48, 48};
      grid->spacing = {4, 4};
      for (int i = 0; i < 100; ++i) {
        auto* image = eng::SceneObject::Create("Item", panel->sceneObject())->Add<eng::UiImage>();
        if (i % 3 == 0) image->SetSprite(sprite);
        if (i % 5 == 1) {
          image->SetType(eng::ImageType::Filled);
          image->SetFillMethod(i % 2 ? eng::FillMethod::Radial360 : eng::FillMethod::Horizontal);
          image->SetFillAmount(0.6f);
        }
        images.push_back(image);
      }
    }
    // Labels join the mix here once UiLabel exists: a quarter of the elements, built the same
    // way, so the figures stay comparable.
    for (int i = 0; i < 3; ++i) app->Frame(1.0f / 60);
  }
  ~Stage() {
    app.reset();
    eng::UiSystem::ResetForTests();
  }
};

void Report(benchmark::State& state, const eng::UiCounters& before) {
  const auto& now = eng::UiWork();
  const double frames = static_cast<double>(state.iterations());
  state.counters["layouts/frame"] = static_cast<double>(now.rectLayouts - before.rectLayouts) / frames;
  state.counters["meshes/frame"] = static_cast<double>(now.meshBuilds - before.meshBuilds) / frames;
  state.counters["lists/frame"] = static_cast<double>(now.batchBuilds - before.batchBuilds) / frames;
  state.counters["draws/frame"] = static_cast<double>(now.drawCalls - before.drawCalls) / frames;
}

// Frames of an unchanged canvas, measured after `range(0)` frames already ran.
void BM_UnchangedFrame(benchmark::State& state) {
  Stage stage;
  for (int i = 0; i < state.range(0); ++i) stage.app->Frame(1.0f / 60);
  auto before = eng::UiWork();
  for (auto _ : state) stage.app->Frame(1.0f / 60);
  Report(state, before);
}
BENCHMARK(BM_UnchangedFrame)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_UnchangedPass(benchmark::State& state) {
  Stage stage;
  for (int i = 0; i < state.range(0); ++i) stage.app->Frame(1.0f / 60);
  auto before = eng::UiWork();
  for (auto _ : state) eng::UiSystem::Update();
  Report(state, before);
}
BENCHMARK(BM_UnchangedPass)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A cooldown ring ticking: one mesh and one draw list a frame.
void BM_OneElementChangingFrame(benchmark::State& state) {
  Stage stage;
  auto before = eng::UiWork();
  int frame = 0;
  for (auto _ : state) {
    stage.images[7]->SetFillAmount(static_cast<float>(frame++ % 100) / 100.0f);
    stage.app->Frame(1.0f / 60);
  }
  Report(state, before);
}
BENCHMARK(BM_OneElementChangingFrame)->Unit(benchmark::kMicrosecond);

// Every element moves (the windows scaled, as a show animation does): placement and draw
// lists, no layout, no mesh.
void BM_EverythingMovingPass(benchmark::State& state) {
  Stage stage;
  auto before = eng::UiWork();
  int frame = 0;
  for (auto _ : state) {
    float scale = frame++ % 2 ? 1.0f : 0.9f;
    for (auto& panel : stage.content->sceneObject()->children()) panel->transform.SetLocalScale({scale, scale, 1});
    eng::UiSystem::Update();
  }
  Report(state, before);
}
BENCHMARK(BM_EverythingMovingPass)->Unit(benchmark::kMicrosecond);

// One element shown or hidden each frame (a tip popping up): the tree is walked afresh, the
// meshes kept.
void BM_StructureChangingPass(benchmark::State& state) {
  Stage stage;
  auto before = eng::UiWork();
  int frame = 0;
  for (auto _ : state) {
    stage.images[11]->sceneObject()->SetActive(frame++ % 2 == 0);
    eng::UiSystem::Update();
  }
  Report(state, before);
}
BENCHMARK(BM_StructureChangingPass)->Unit(benchmark::kMicrosecond);

// The screen changes size every frame: every rect laid out, all placed again.
void BM_FullRelayoutPass(benchmark::State& state) {
  Stage stage;
  auto before = eng::UiWork();
  int frame = 0;
  for (auto _ : state) {
    eng::Screen::SetSize(frame % 2 ? 1920 : 1280, frame % 2 ? 1080 : 720);
    ++frame;
    eng::UiSystem::Update();
  }
  Report(state, before);
}
BENCHMARK(BM_FullRelayoutPass)->Unit(benchmark::kMicrosecond);

}  // namespace
