#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/play_area.hpp"
#include "engine/render/cover_mask.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture_atlas.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

/// Draws through SDL2's renderer into a window. Sprites are projected quads
/// (SDL_RenderGeometry), so rotations and mirrors show right. The screen effects run at
/// BeginOverlay (or EndFrame); overlay UI then draws on top untouched. For a chromatic
/// aberration the frame is drawn into a texture the size of the window and composed onto it
/// there (without render-target support only the vignette is drawn).
/// A window narrower than 4:3 is drawn in its play area (PlayArea), a landscape band between
/// black bars: Width and Height are the band's, and the game never sees the bars.
/// Triangles drawn one after another with the same texture and blend go to SDL in one call,
/// made when the texture, blend or clip changes or the frame moves on: a texture drawn must
/// stay alive and unchanged until then (the frame's textures are held by what draws them).
/// Small textures are drawn from shared atlas pages (TextureAtlas), so draws of different
/// sprites can share a call. The frame goes through its own texture only when the last frame
/// had a chromatic aberration (the vignette draws on the window either way), so the first frame
/// of one shows without it; other frames draw straight onto the window. Opaque textures drawn
/// with opaque colours draw without blending; so do the solid parts of large partly clear
/// quads, whose clear parts are left out. The calls are held until the world, the overlay or a
/// target is drawn (or a texture drawn changes), and what later opaque rectangles cover is
/// left out: hidden quads are dropped and a large draw half hidden is drawn only inside
/// rectangles around its visible part (CoverMask), so the picture stays the same.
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
  void SetScreenEffects(const ScreenEffectSettings& effects) override { effects_ = effects; }
  void SetClipRect(std::optional<ClipRect> clip) override;
  void BeginOverlay() override;
  void EndFrame() override;
  std::optional<RgbaImage> ReadPixels() override;
  void SetScreenMode(int width, int height, bool fullScreen) override;
  /// The usable area of the window's display (without task bars), else its whole size.
  std::optional<std::pair<int, int>> DisplaySize() const override;
  bool BeginTarget(const Texture& target, Color clear) override;
  void EndTarget() override;
  /// Keeps a CPU copy of every finished frame for ReadPixels (costly; only for screenshots).
  void CaptureFrames(bool on) { captureNext_ = on; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::optional<RgbaImage> lastFrame_;
  bool captureNext_ = false;
  // The frame being drawn, when the renderer supports targets; owned here.
  SDL_Texture* frame_ = nullptr;
  int frameW_ = 0, frameH_ = 0;
  bool drawingToFrame_ = false;
  bool overlay_ = false;  // the screen effects ran; drawing goes straight to the window
  // Triangles gathered for one SDL call: same texture and blend, under the clip in force.
  // A piece is one quad (or one draw that is not made of quads) of it.
  struct Piece {
    int indexBegin = 0, indexEnd = 0;  // into the batch's indices
    ScreenBox box;
    bool rect = false;    // a rectangle along the axes (box is exactly what it covers)
    bool opaque = false;  // opaque colour over opaque texels: covers what is below even blended
    bool solid = false;   // so are the texels around them: drawn without blending, it shows the same
    bool drawn = true;
    int clipsBegin = 0, clipsEnd = 0;  // drawn only inside these, when it has any
  };
  std::vector<Piece> batchPieces_;
  std::vector<SDL_Vertex> batch_;
  std::vector<int> batchIndices_;
  const Texture* batchTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Alpha;
  bool batchOpaque_ = true;  // every vertex of the batch fully opaque
  bool batchSolid_ = false;  // every texel the batch samples opaque, with its neighbours
  std::optional<ClipRect> clip_;
  // Small textures drawn from shared pages, so neighbouring draws join one call.
  TextureAtlas atlas_;
  // The last frame asked for a pass that needs the frame in a texture of its own.
  bool framePassNeeded_ = false;
  // The band's clear, put off until the first draw, which may cover it all.
  bool clearPending_ = false;
  int clearW_ = 0, clearH_ = 0;
  struct {
    unsigned char r, g, b, a;
  } clearColor_{0, 0, 0, 255};
  void PaintClear();
  // Batches made and not yet handed to SDL, with the texture each keeps alive.
  struct Held {
    SDL_Texture* texture = nullptr;
    std::shared_ptr<void> keep;
    int mode = 0;  // SDL_BlendMode
    std::optional<ClipRect> clip;
    int vertexBegin = 0, vertexEnd = 0, pieceBegin = 0, pieceEnd = 0;
  };
  std::vector<Held> held_;
  std::vector<SDL_Vertex> heldVertices_;
  std::vector<int> heldIndices_;
  std::vector<Piece> heldPieces_;
  std::vector<ClipRect> pieceClips_;
  std::vector<int> drawIndices_;
  CoverMask cover_;
  int heldW_ = 0, heldH_ = 0;  // the size of what is drawn into: the band or a target
  /// Hands the held batches to SDL, leaving out what later ones cover.
  void DrawHeld();
  /// Draws `drawIndices_` of held batch `h` under `clip`.
  void DrawIndices(const Held& h, const std::optional<ClipRect>& clip);
  // What BeginTarget put aside, restored by EndTarget.
  struct Saved {
    SDL_Texture* target = nullptr;
    ClipRect viewport;
    std::optional<ClipRect> clip;
    int heldW = 0, heldH = 0;
    bool active = false;
  } saved_;
  void Flush();
  /// Adds triangles to the open batch, flushing it first when they cannot join it.
  void Append(const AtlasPlace& place, std::span<const Vertex> vertices, std::span<const int> indices, BlendMode blend,
              const Texture* source);
  /// Whether the texels of `source` a quad with these vertices samples are opaque, and whether
  /// their neighbours are too (a sample rounded past the quad's edge reads one of those).
  void OpaqueTexels(const Texture* source, std::span<const Vertex> quad, bool& opaque, bool& solid);
  /// Draws a large quad of a texture that is partly clear in pieces, from `place`: its solid
  /// texels without blending, its clear ones not at all (QuadCover); false when not worth it.
  bool DrawCut(const Texture& texture, const AtlasPlace& place, std::span<const Vertex> vertices,
               std::span<const int> indices);
  std::vector<Vertex> cutSolid_, cutBlended_;
  std::vector<int> cutSolidIndices_, cutBlendedIndices_;
  // Radial alpha ramp for the vignette, rebuilt when the smoothness changes.
  SDL_Texture* vignette_ = nullptr;
  float vignetteSmoothness_ = -1;
  ScreenEffectSettings effects_;
  void Compose();
  /// The window's play area (PlayArea::In its output size).
  PlayArea Area() const;
  /// Draws from here on inside the play area, the bars around it cleared black.
  void ToPlayArea();
  void DrawVignette(int w, int h);
};

}  // namespace eng
