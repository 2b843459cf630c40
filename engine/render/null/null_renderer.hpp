#pragma once
#include <vector>

#include "engine/render/renderer.hpp"

namespace eng {

/// Draws nothing; counts what would have been drawn, for tests and headless runs.
class NullRenderer : public Renderer {
 public:
  NullRenderer(int w = 1280, int h = 720) : w_(w), h_(h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  void BeginFrame(Color) override {
    trianglesThisFrame = 0;
    drawCallsThisFrame = 0;
    screenEffects = {};
    clip.reset();
    overlayTriangles = -1;
  }
  void DrawTriangles(const Texture*, std::span<const Vertex>, std::span<const int> indices, BlendMode) override {
    trianglesThisFrame += static_cast<int>(indices.size() / 3);
    ++drawCallsThisFrame;
  }
  void SetScreenEffects(const ScreenEffectSettings& effects) override { screenEffects = effects; }
  void SetClipRect(std::optional<ClipRect> c) override { clip = c; }
  void BeginOverlay() override {
    overlayTriangles = trianglesThisFrame;
    clip.reset();
  }
  void EndFrame() override { ++framesDrawn; }
  std::optional<RgbaImage> ReadPixels() override { return std::nullopt; }

  int trianglesThisFrame = 0;
  /// Calls a backend would make to draw the frame so far.
  int drawCallsThisFrame = 0;
  int framesDrawn = 0;
  /// The passes asked for in the frame being drawn or last drawn.
  ScreenEffectSettings screenEffects;
  /// The clip in force.
  std::optional<ClipRect> clip;
  /// Triangles drawn before the overlay began this frame; -1 before it began.
  int overlayTriangles = -1;

 private:
  int w_, h_;
};

}  // namespace eng
