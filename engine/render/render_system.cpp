/*
 * Draws a frame in fixed order: the world's drawables, the passes that follow the world, then the
 * overlay's passes. Render does this for the main camera, while RenderCamera draws only the
 * drawables, into a texture, through the renderer given to SetTargetRenderer. Both prepare a
 * RenderContext with MapView before DrawWorld hands it to the drawables.
 */
#include "engine/render/drawable.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"

namespace eng {
namespace {
int lastDrawCount = 0;
Renderer* targetRenderer = nullptr;

/// Draws every live drawable on the camera's layers, by sorting order, ties in dispatch order.
int DrawWorld(const RenderContext& ctx, const Camera& camera) {
  // Kept from frame to frame; on-demand renders run outside the frame's own draw.
  static std::vector<std::pair<Drawable*, std::size_t>> list;
  const auto& live = World::LiveOf<Drawable>();
  // The list is shared by all calls, so a Draw must not lead back here: that would clear it under
  // the running loop.
  list.clear();
  for (std::size_t i = 0; i < live.size(); ++i) list.emplace_back(live[i], i);
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
    // std::sort may reorder equal items, so the index settles ties.
    return a.second < b.second;
  });
  int drawn = 0;
  for (const auto& entry : list) {
    Drawable* d = entry.first;
    // Tested right before drawing, so a drawable that an earlier Draw disabled or destroyed is
    // left out.
    if (d->IsDestroyed() || !d->IsActiveAndEnabled() || !camera.DrawsLayer(d->sceneObject()->layer)) continue;
    World::SafeCall(d, "Draw", [&] { d->Draw(ctx); });
    ++drawn;
  }
  return drawn;
}

struct Pass {
  RenderStage stage;
  std::function<void(Renderer&, const Camera*)> draw;
};

std::vector<Pass>& Passes() {
  static std::vector<Pass> passes;
  return passes;
}

void RunPasses(RenderStage stage, Renderer& renderer, const Camera* camera) {
  // Passes of a stage run in the order they were added.
  for (auto& p : Passes())
    if (p.stage == stage) p.draw(renderer, camera);
}

}  // namespace

void RenderSystem::AddPass(RenderStage stage, std::function<void(Renderer&, const Camera*)> pass) {
  Passes().push_back({stage, std::move(pass)});
}

void RenderContext::MapView() {
  viewCentre = camera.ViewCentre(width, height);
  pixelsPerUnit = camera.PixelsPerUnit(width, height);
}

Vec2 RenderContext::ToScreen(Vec3 world) const {
  // Covers a context whose MapView has not run, as the scale starts at 0. Otherwise, at 100 pixels
  // per unit on 1280 x 720, a point 2 right of and 1 above the centre lands at (840, 260).
  if (!(pixelsPerUnit > 0)) return camera.WorldToScreen(world, width, height);
  // The camera's own mapping, with its centre and scale taken once a frame.
  return {(world.x - viewCentre.x) * pixelsPerUnit + static_cast<float>(width) * 0.5f,
          static_cast<float>(height) * 0.5f - (world.y - viewCentre.y) * pixelsPerUnit};
}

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
    RenderContext ctx{renderer, *camera, renderer.Width(), renderer.Height(), {}, 0};
    ctx.MapView();
    lastDrawCount = DrawWorld(ctx, *camera);
    RunPasses(RenderStage::AfterWorld, renderer, camera);
  }
  renderer.BeginOverlay();
  // Runs without a main camera too; the passes then receive null.
  RunPasses(RenderStage::Overlay, renderer, camera);
  renderer.EndFrame();
}

int RenderSystem::LastDrawCount() { return lastDrawCount; }

void RenderSystem::SetTargetRenderer(Renderer* renderer) { targetRenderer = renderer; }

Renderer* RenderSystem::TargetRenderer() { return targetRenderer; }

bool RenderSystem::RenderCamera(const Camera& camera, const Texture& target) {
  if (!targetRenderer || !target.isRenderTarget() || target.width() <= 0 || target.height() <= 0) return false;
  const bool ok = targetRenderer->BeginTarget(target, camera.backgroundColor);
  if (ok) {
    RenderContext ctx{*targetRenderer, camera, target.width(), target.height(), {}, 0};
    ctx.MapView();
    // The count is dropped, so LastDrawCount keeps describing the last Render.
    DrawWorld(ctx, camera);
  }
  targetRenderer->EndTarget();
  return ok;
}

}  // namespace eng
