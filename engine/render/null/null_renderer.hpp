#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/play_area.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture_atlas.hpp"

namespace eng {

/// Draws nothing; counts what would have been drawn, for tests and headless runs. A screen
/// narrower than 4:3 plays in its landscape band, as a window does (PlayArea).
class NullRenderer : public Renderer {
 public:
  NullRenderer(int w = 1280, int h = 720) : w_(PlayArea::In(w, h).w), h_(PlayArea::In(w, h).h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  void BeginFrame(Color) override {
    trianglesThisFrame = 0;
    drawCallsThisFrame = 0;
    batchOpen_ = false;
    screenEffects = {};
    clip.reset();
    overlayTriangles = -1;
  }
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                     BlendMode blend) override {
    trianglesThisFrame += static_cast<int>(indices.size() / 3);
    // Counted as the SDL backend batches: a new call where the texture (or its atlas page) or
    // the blend changes.
    if (vertices.empty()) return;
    const Texture* drawn = atlas_->Place(texture, vertices, blend, batchOpen_ ? batchTexture_ : nullptr).texture;
    if (!batchOpen_ || drawn != batchTexture_ || blend != batchBlend_) ++drawCallsThisFrame;
    batchOpen_ = true;
    batchTexture_ = drawn;
    batchBlend_ = blend;
  }
  void SetScreenEffects(const ScreenEffectSettings& effects) override { screenEffects = effects; }
  void SetClipRect(std::optional<ClipRect> c) override {
    if (c != clip) batchOpen_ = false;
    clip = c;
  }
  void BeginOverlay() override {
    overlayTriangles = trianglesThisFrame;
    clip.reset();
    batchOpen_ = false;
  }
  void EndFrame() override { ++framesDrawn; }
  bool BeginTarget(const Texture& target, Color) override {
    ++targetDraws[&target];
    saved_ = trianglesThisFrame;
    return true;
  }
  void EndTarget() override {
    // A target's triangles are its own, not the frame's.
    targetTriangles += trianglesThisFrame - saved_;
    trianglesThisFrame = saved_;
  }
  std::optional<RgbaImage> ReadPixels() override { return std::nullopt; }
  /// Takes the size at once.
  void SetScreenMode(int width, int height, bool fullScreen) override {
    const PlayArea a =
        fullScreen && display ? PlayArea::In(display->first, display->second) : PlayArea::In(width, height);
    w_ = a.w;
    h_ = a.h;
    isFullScreen = fullScreen;
  }
  std::optional<std::pair<int, int>> DisplaySize() const override { return display; }

  int trianglesThisFrame = 0;
  /// Calls the SDL backend would make to draw the frame so far.
  int drawCallsThisFrame = 0;
  int framesDrawn = 0;
  /// The passes asked for in the frame being drawn or last drawn.
  ScreenEffectSettings screenEffects;
  /// The clip in force.
  std::optional<ClipRect> clip;
  /// Triangles drawn before the overlay began this frame; -1 before it began.
  int overlayTriangles = -1;
  /// The display to fit (tests); none takes any size.
  std::optional<std::pair<int, int>> display;
  /// The last mode asked for was full screen.
  bool isFullScreen = false;
  /// Times each render target was drawn into, over the renderer's life.
  std::map<const Texture*, int> targetDraws;
  /// Triangles drawn into render targets, over the renderer's life.
  int targetTriangles = 0;

 private:
  int w_, h_;
  // Held by pointer so a renderer can be replaced by a new one (a test changing the screen size).
  std::unique_ptr<TextureAtlas> atlas_ = std::make_unique<TextureAtlas>(false);
  bool batchOpen_ = false;
  const Texture* batchTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Alpha;
  int saved_ = 0;
};

}  // namespace eng
