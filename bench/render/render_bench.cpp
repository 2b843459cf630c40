// Building the world's draw lists for one frame: a room of tiles filling the screen and 100
// sprites, under a still camera (nothing changes between frames) and under a camera that
// moves every frame (as it follows the player in play).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/app.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/null/null_renderer.hpp"
#include "engine/render/sprite_view.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/tile_map.hpp"
#include "engine/render/tile_map_view.hpp"

namespace {

struct Stage {
  eng::NullRenderer renderer{1280, 720};
  eng::NullEventPump events;
  std::unique_ptr<eng::App> app;
  eng::Camera* camera = nullptr;

  Stage() {
    eng::AppOptions options;
    options.headless = true;
    app = std::make_unique<eng::App>(renderer, events, options);
    camera = eng::SceneObject::Create("Camera")->Add<eng::Camera>();
    camera->SetPixelPerfect(47);
    auto* room = eng::SceneObject::Create("Room");
    auto* map = room->Add<eng::TileMap>();
    for (int x = -40; x < 40; ++x)
      for (int y = -12; y < 12; ++y) map->SetCell(x, y, 0, (x * 7 + y) & 15);
    auto* view = room->Add<eng::TileMapView>();
    auto sheet = std::make_shared<eng::Sprite>();
    sheet->texture = std::make_shared<eng::Texture>(64, 64);
    sheet->w = sheet->h = 64;
    view->sheet = sheet;
    auto art = std::make_shared<eng::Sprite>();
    art->texture = sheet->texture;
    art->w = art->h = 32;
    art->pixelsPerUnit = 47;
    for (int i = 0; i < 100; ++i) {
      // Characters: a body holding a sprite, as spawned from templates.
      auto* body = eng::SceneObject::Create("Body");
      const int column = i % 20, row = i / 20;
      body->transform.SetLocalPosition({static_cast<float>(column - 10), static_cast<float>(row - 2), 0});
      auto* look = eng::SceneObject::Create("Look", body);
      look->transform.SetLocalScale({i % 2 ? -1.0f : 1.0f, 1, 1});
      look->Add<eng::SpriteView>()->sprite = art;
    }
    eng::RenderSystem::Render(renderer);
  }
};

void BM_DrawListsStillCamera(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) eng::RenderSystem::Render(stage.renderer);
  state.counters["triangles"] = stage.renderer.trianglesThisFrame;
}

void BM_DrawListsMovingCamera(benchmark::State& state) {
  Stage stage;
  int frame = 0;
  for (auto _ : state) {
    // One screen pixel a frame, back and forth.
    stage.camera->transform().SetLocalPosition({static_cast<float>(frame++ % 200 - 100) / 47.0f,
                                                stage.camera->transform().localPosition.y,
                                                stage.camera->transform().localPosition.z});
    eng::RenderSystem::Render(stage.renderer);
  }
  state.counters["triangles"] = stage.renderer.trianglesThisFrame;
}

BENCHMARK(BM_DrawListsStillCamera)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawListsMovingCamera)->Unit(benchmark::kMicrosecond);

}  // namespace
