#pragma once
#include <functional>
#include <span>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/renderer.hpp"

namespace eng {

class Camera;
class Texture;

/// What a drawable needs while drawing: the backend and the camera's projection.
struct RenderContext {
  Renderer& renderer;
  const Camera& camera;
  int width;
  int height;
  /// The camera's view centre and scale for this frame, worked out once by the render pass
  /// (MapView) rather than per point; until then ToScreen asks the camera each time.
  Vec3 viewCentre;
  float pixelsPerUnit = 0;
  void MapView();
  Vec2 ToScreen(Vec3 world) const;
  /// Draws a textured quad from four world corners (bottom left, bottom right, top right,
  /// top left) and the matching texture coordinates.
  void DrawQuad(const Texture* texture, const Vec3 corners[4], const Vec2 uvs[4], Color color,
                BlendMode blend = BlendMode::Alpha) const;
};

/// Base of everything drawn in the world. Lower sorting orders draw first; ties keep scene order.
class Drawable : public Component {
 public:
  int sortingOrder = 0;
  virtual void Draw(const RenderContext& ctx) = 0;
};

/// Where another module's drawing (the UI canvases) joins the frame.
enum class RenderStage {
  /// Through the main camera after every drawable, before the screen effects; skipped
  /// without a camera.
  AfterWorld,
  /// After the screen effects, in screen pixels; runs with or without a camera.
  Overlay,
};

/// Draws every live drawable through the main camera, then the added passes.
class RenderSystem {
 public:
  static void Render(Renderer& renderer);
  /// Adds a pass, called each frame at `stage` with the renderer and the main camera (null in
  /// the overlay stage when there is none). Modules add theirs once, at type registration.
  static void AddPass(RenderStage stage, std::function<void(Renderer&, const Camera*)> pass);
  /// Drawables drawn in the last frame, for tests.
  static int LastDrawCount();
  /// The backend on-demand camera renders draw through; App sets it. None: they draw nothing.
  static void SetTargetRenderer(Renderer* renderer);
  /// That backend (the screen's), or null.
  static Renderer* TargetRenderer();
  /// Draws the live drawables on the camera's layers into `target` now (Camera::Render).
  static bool RenderCamera(const Camera& camera, const Texture& target);
};

}  // namespace eng
