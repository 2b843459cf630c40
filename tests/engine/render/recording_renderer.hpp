/*
 * Records draw calls so that tests can inspect them instead of pixels; nothing is rasterised and
 * ReadPixels returns no image.
 */
#pragma once
#include <vector>

#include "engine/render/renderer.hpp"

namespace render_test {

/// Keeps every draw call of a frame: texture, vertices and blend.
class RecordingRenderer : public eng::Renderer {
 public:
  struct Call {
    const eng::Texture* texture;
    std::vector<eng::Vertex> vertices;
    eng::BlendMode blend;
  };
  std::vector<Call> calls;
  int Width() const override { return 1280; }
  int Height() const override { return 720; }
  void BeginFrame(eng::Color) override { calls.clear(); }
  void DrawTriangles(const eng::Texture* texture, std::span<const eng::Vertex> vertices, std::span<const int>,
                     eng::BlendMode blend) override {
    // The span only borrows the caller's vertices, so they are copied to outlive the call. Indices
    // are not recorded.
    calls.push_back({texture, {vertices.begin(), vertices.end()}, blend});
  }
  void EndFrame() override {}
  std::optional<eng::RgbaImage> ReadPixels() override { return std::nullopt; }
};

}  // namespace render_test
