/*
 * Gives the UI tests a renderer that needs no window and only records. The clip and the overlay
 * flag are running state, changed between draws and stamped on each call as it arrives. BeginFrame
 * empties the list, so after a render it holds that frame alone.
 */
#pragma once
#include <optional>
#include <vector>

#include "engine/render/renderer.hpp"

namespace ui_test {

/// Keeps every draw call of a frame with the clip in force and whether the overlay had begun.
class RecordingRenderer : public eng::Renderer {
 public:
  struct Call {
    const eng::Texture* texture;
    // Copies, because the spans passed to DrawTriangles are only views of the caller's memory.
    std::vector<eng::Vertex> vertices;
    std::vector<int> indices;
    std::optional<eng::ClipRect> clip;
    bool overlay;
  };
  std::vector<Call> calls;
  int Width() const override { return 1280; }
  int Height() const override { return 720; }
  void BeginFrame(eng::Color) override {
    calls.clear();
    clip_.reset();
    overlay_ = false;
  }
  void DrawTriangles(const eng::Texture* texture, std::span<const eng::Vertex> vertices, std::span<const int> indices,
                     eng::BlendMode) override {
    calls.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}, clip_, overlay_});
  }
  void SetClipRect(std::optional<eng::ClipRect> clip) override { clip_ = clip; }
  void BeginOverlay() override {
    overlay_ = true;
    // A clip left over from the world must not cut the overlay.
    clip_.reset();
  }
  void EndFrame() override {}
  std::optional<eng::RgbaImage> ReadPixels() override { return std::nullopt; }

  /// Summed area of every triangle drawn, in square pixels.
  double Area() const {
    double a = 0;
    // Clips are ignored, and overlapping triangles count once each.
    for (const Call& c : calls)
      for (std::size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        const eng::Vec2 p = c.vertices[static_cast<std::size_t>(c.indices[i])].position;
        const eng::Vec2 q = c.vertices[static_cast<std::size_t>(c.indices[i + 1])].position;
        const eng::Vec2 r = c.vertices[static_cast<std::size_t>(c.indices[i + 2])].position;
        // The cross product is twice the signed area, so either winding counts: (0,0), (10,0),
        // (0,10) gives 100 and adds 50.
        double cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        a += (cross < 0 ? -cross : cross) / 2;
      }
    return a;
  }

 private:
  std::optional<eng::ClipRect> clip_;
  bool overlay_ = false;
};

}  // namespace ui_test
