#pragma once
#include <string>

#include "engine/render/renderer.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

/// Draws through SDL2's renderer into a window. Sprites are projected quads
/// (SDL_RenderGeometry), so rotations and mirrors show right.
class SdlRenderer : public Renderer {
 public:
  /// Opens the window; `ok()` is false (logged) when SDL has no video device.
  SdlRenderer(const std::string& title, int width, int height);
  ~SdlRenderer() override;

  bool ok() const { return renderer_ != nullptr; }
  int Width() const override;
  int Height() const override;
  void BeginFrame(Color clear) override;
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                     BlendMode blend) override;
  void EndFrame() override;
  std::optional<RgbaImage> ReadPixels() override;
  /// Keeps a CPU copy of every finished frame for ReadPixels (costly; only for screenshots).
  void CaptureFrames(bool on) { captureNext_ = on; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::optional<RgbaImage> lastFrame_;
  bool captureNext_ = false;
};

}  // namespace eng
