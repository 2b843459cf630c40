#include "engine/render/drawable.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"

namespace eng {
namespace {
int lastDrawCount = 0;

struct Pass {
  RenderStage stage;
  std::function<void(Renderer&, const Camera*)> draw;
};

std::vector<Pass>& Passes() {
  static std::vector<Pass> passes;
  return passes;
}

void RunPasses(RenderStage stage, Renderer& renderer, const Camera* camera) {
  for (auto& p : Passes())
    if (p.stage == stage) p.draw(renderer, camera);
}

}  // namespace

void RenderSystem::AddPass(RenderStage stage, std::function<void(Renderer&, const Camera*)> pass) {
  Passes().push_back({stage, std::move(pass)});
}

Vec2 RenderContext::ToScreen(Vec3 world) const { return camera.WorldToScreen(world, width, height); }

void RenderContext::DrawQuad(const Texture* texture, const Vec3 corners[4], const Vec2 uvs[4], Color color,
                             BlendMode blend) const {
  Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {ToScreen(corners[i]), color, uvs[i]};
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  renderer.DrawTriangles(texture, v, indices, blend);
}

void RenderSystem::Render(Renderer& renderer) {
  Camera* camera = Camera::Main();
  renderer.BeginFrame(camera ? camera->backgroundColor : Color::Black());
  lastDrawCount = 0;
  if (camera) {
    std::vector<Drawable*> list;
    for (Component* c : World::LiveComponents())
      if (auto* d = dynamic_cast<Drawable*>(c)) list.push_back(d);
    std::stable_sort(list.begin(), list.end(),
                     [](Drawable* a, Drawable* b) { return a->sortingOrder < b->sortingOrder; });
    RenderContext ctx{renderer, *camera, renderer.Width(), renderer.Height()};
    for (Drawable* d : list) {
      if (d->IsDestroyed() || !d->IsActiveAndEnabled()) continue;
      World::SafeCall(d, "Draw", [&] { d->Draw(ctx); });
      ++lastDrawCount;
    }
    RunPasses(RenderStage::AfterWorld, renderer, camera);
  }
  renderer.BeginOverlay();
  RunPasses(RenderStage::Overlay, renderer, camera);
  renderer.EndFrame();
}

int RenderSystem::LastDrawCount() { return lastDrawCount; }

}  // namespace eng
