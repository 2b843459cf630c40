#include "engine/render/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/quad_cover.hpp"
#include "engine/render/texel_opacity.hpp"
#include "engine/render/texture.hpp"

namespace eng {
namespace {

struct GpuTexture {
  SDL_Texture* texture = nullptr;
  bool opaque = false;  // every pixel's alpha full at the last upload
  // How the last few large quads drawn of it were cut (by texel rectangle), for the texture's
  // version `coverVersion`.
  std::vector<QuadCover> covers;
  std::uint32_t coverVersion = 0;
  // Which of its rectangles are opaque, for the texture's version `opacityVersion`.
  TexelOpacity opacity;
  std::uint32_t opacityVersion = 0;
  ~GpuTexture() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

// The backend's record of a texture, made empty before anything is uploaded.
GpuTexture& Holder(const Texture& t) {
  if (!t.gpu) t.gpu = std::make_shared<GpuTexture>();
  return *static_cast<GpuTexture*>(t.gpu.get());
}

// Uploaded before and changed since: the next upload replaces pixels held draws may still show.
bool Stale(const Texture& t) {
  const auto* gpu = static_cast<const GpuTexture*>(t.gpu.get());
  return gpu && gpu->texture && !t.isRenderTarget() && t.gpuVersion != t.version();
}

SDL_Texture* Upload(SDL_Renderer* r, const Texture& t) {
  if (t.width() <= 0 || t.height() <= 0) return nullptr;
  GpuTexture& gpu = Holder(t);
  if (t.isRenderTarget()) {
    // Drawn into on the GPU; the CPU pixels are never uploaded.
    if (gpu.texture) return gpu.texture;
    gpu.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, t.width(), t.height());
    if (!gpu.texture) return nullptr;
    SDL_SetTextureBlendMode(gpu.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(gpu.texture,
                            t.filter == TextureFilter::Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    t.gpuVersion = t.version();
    return gpu.texture;
  }
  if (gpu.texture && t.gpuVersion == t.version()) return gpu.texture;
  if (!gpu.texture) {
    gpu.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
    if (!gpu.texture) return nullptr;
    SDL_SetTextureBlendMode(gpu.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_SetTextureScaleMode(gpu.texture,
                          t.filter == TextureFilter::Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_UpdateTexture(gpu.texture, nullptr, t.image().pixels.data(), t.width() * 4);
  const auto& px = t.image().pixels;
  gpu.opaque = true;
  for (std::size_t i = 3; i < px.size() && gpu.opaque; i += 4) gpu.opaque = px[i] == 255;
  t.gpuVersion = t.version();
  return gpu.texture;
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Quads smaller than this on screen are drawn whole: cutting them saves little fill.
constexpr float kCutMinPixels = 128.0f * 128.0f;
// Cuts kept per texture: a sheet's frames each have their own.
constexpr std::size_t kCoversKept = 8;
// A held draw of a few triangles over at least this many pixels, half hidden, is drawn inside
// rectangles around what shows, found in cells of kShowCell pixels.
constexpr int kShowMaxIndices = 12;
constexpr long kShowMinPixels = 256L * 256L;
constexpr int kShowCell = 16;

// Indices in runs of six, each run naming only the four vertices of its own quad.
bool QuadRuns(std::size_t vertices, std::span<const int> indices) {
  if (vertices == 0 || vertices % 4 != 0 || indices.size() != vertices / 4 * 6) return false;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const int first = static_cast<int>(i / 6 * 4);
    if (indices[i] < first || indices[i] >= first + 4) return false;
  }
  return true;
}

ScreenBox BoxOf(std::span<const Vertex> v) {
  for (const Vertex& s : v) {
    if (std::isnan(s.position.x) || std::isnan(s.position.y)) {
      const float nan = std::nanf("");
      return {nan, nan, nan, nan};  // may touch anything
    }
  }
  return ScreenBox::Of(v);
}

void SetClip(SDL_Renderer* r, const std::optional<ClipRect>& clip) {
  if (!clip) {
    SDL_RenderSetClipRect(r, nullptr);
    return;
  }
  const SDL_Rect c{clip->x, clip->y, std::max(0, clip->w), std::max(0, clip->h)};
  SDL_RenderSetClipRect(r, &c);
}

}  // namespace

SdlRenderer::SdlRenderer(const std::string& title, int width, int height) {
  // A landscape game: a phone turns it sideways rather than squeezing it upright.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError(std::string("SDL video: ") + SDL_GetError());
    return;
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    LogError(std::string("SDL window: ") + SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    LogError(std::string("SDL renderer: ") + SDL_GetError());
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  heldW_ = Width();
  heldH_ = Height();
}

SdlRenderer::~SdlRenderer() {
  if (frame_) SDL_DestroyTexture(frame_);
  if (vignette_) SDL_DestroyTexture(vignette_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PlayArea SdlRenderer::Area() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return PlayArea::In(w, h);
}

void SdlRenderer::SetScreenMode(int width, int height, bool fullScreen) {
  if (!window_) return;
  // Full screen keeps the desktop's mode, so leaving it needs no mode switch of the display.
  if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    LogError(std::string("SDL full screen: ") + SDL_GetError());
  if (fullScreen) return;
  SDL_SetWindowSize(window_, width, height);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

std::optional<std::pair<int, int>> SdlRenderer::DisplaySize() const {
  if (!window_) return std::nullopt;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0) return std::nullopt;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0)
    return std::pair<int, int>(usable.w, usable.h);
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0)
    return std::pair<int, int>(mode.w, mode.h);
  return std::nullopt;
}

int SdlRenderer::Width() const { return Area().w; }

int SdlRenderer::Height() const { return Area().h; }

void SdlRenderer::BeginFrame(Color clear) {
  if (!renderer_) return;
  Flush();
  DrawHeld();  // anything drawn outside a frame
  // Only the chromatic aberration needs the frame in a texture; the last frame's settings
  // stand in for this one's, which come while it draws.
  framePassNeeded_ = effects_.chromaticAberration > 0;
  effects_ = {};
  drawingToFrame_ = false;
  overlay_ = false;
  int w = Width(), h = Height();
  if (framePassNeeded_ && SDL_RenderTargetSupported(renderer_) && w > 0 && h > 0) {
    if (frame_ && (frameW_ != w || frameH_ != h)) {
      SDL_DestroyTexture(frame_);
      frame_ = nullptr;
    }
    if (!frame_) {
      frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
      frameW_ = w;
      frameH_ = h;
    }
    drawingToFrame_ = frame_ && SDL_SetRenderTarget(renderer_, frame_) == 0;
  }
  if (!drawingToFrame_) ToPlayArea();
  heldW_ = w;
  heldH_ = h;
  clip_.reset();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
  if (drawingToFrame_) {
    SDL_RenderClear(renderer_);
  } else {
    // Painted by the first draw unless that draw covers the whole band opaquely (a sky).
    clearPending_ = true;
    clearW_ = w;
    clearH_ = h;
    clearColor_ = {Byte(clear.r), Byte(clear.g), Byte(clear.b), 255};
  }
}

void SdlRenderer::PaintClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
  const SDL_Rect all{0, 0, clearW_, clearH_};  // the band only: a clear would paint the bars too
  SDL_RenderFillRect(renderer_, &all);
}

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                                BlendMode blend) {
  if (!renderer_ || vertices.empty()) return;
  const AtlasPlace place = atlas_.Place(texture, vertices, blend, batch_.empty() ? nullptr : batchTexture_);
  if (texture && blend == BlendMode::Alpha && DrawCut(*texture, place, vertices, indices)) return;
  Append(place, vertices, indices, blend, texture);
}

bool SdlRenderer::DrawCut(const Texture& texture, const AtlasPlace& place, std::span<const Vertex> vertices,
                          std::span<const int> indices) {
  if (texture.isRenderTarget() || !place.texture) return false;
  TexelRect texels;
  if (!ScreenRectQuad(vertices, indices, texture.width(), texture.height(), kCutMinPixels, texels)) return false;
  GpuTexture& gpu = Holder(texture);
  if (gpu.coverVersion != texture.version()) {
    gpu.covers.clear();
    gpu.coverVersion = texture.version();
  }
  auto cover = std::find_if(gpu.covers.begin(), gpu.covers.end(), [&](const QuadCover& c) { return c.rect == texels; });
  if (cover == gpu.covers.end()) {
    if (gpu.covers.size() >= kCoversKept) gpu.covers.erase(gpu.covers.begin());
    gpu.covers.push_back(QuadCover::Of(texture.image(), texels));
    cover = gpu.covers.end() - 1;
  }
  if (!cover->worthwhile) return false;
  cutSolid_.clear();
  cutSolidIndices_.clear();
  cutBlended_.clear();
  cutBlendedIndices_.clear();
  SplitQuad(*cover, vertices, texture.width(), texture.height(), cutSolid_, cutSolidIndices_, cutBlended_,
            cutBlendedIndices_);
  if (!cutSolid_.empty() && Byte(vertices[0].color.a) == 255) {
    // A batch of its own, so that it draws without blending.
    Flush();
    Append(place, cutSolid_, cutSolidIndices_, BlendMode::Alpha, &texture);
    batchSolid_ = true;
    Flush();
  } else if (!cutSolid_.empty()) {
    Append(place, cutSolid_, cutSolidIndices_, BlendMode::Alpha, &texture);
  }
  if (!cutBlended_.empty()) Append(place, cutBlended_, cutBlendedIndices_, BlendMode::Alpha, &texture);
  return true;
}

void SdlRenderer::OpaqueTexels(const Texture* source, std::span<const Vertex> quad, bool& opaque, bool& solid) {
  opaque = solid = !source;  // flat colour
  if (!source || source->isRenderTarget() || source->width() <= 0 || source->height() <= 0) return;
  GpuTexture& gpu = Holder(*source);
  if (gpu.opaque && gpu.texture && source->gpuVersion == source->version()) {
    opaque = solid = true;
    return;
  }
  if (gpu.opacityVersion != source->version()) {
    gpu.opacity.Build(source->image());
    gpu.opacityVersion = source->version();
  }
  // Widened as for bilinear sampling: a texel's neighbours each way.
  solid = gpu.opacity.Opaque(SampledTexels(quad, source->width(), source->height(), true));
  opaque = solid || (source->filter == TextureFilter::Point &&
                     gpu.opacity.Opaque(SampledTexels(quad, source->width(), source->height(), false)));
}

void SdlRenderer::Append(const AtlasPlace& place, std::span<const Vertex> vertices, std::span<const int> indices,
                         BlendMode blend, const Texture* source) {
  if (!batch_.empty() && (place.texture != batchTexture_ || blend != batchBlend_ || batchSolid_)) Flush();
  if (batch_.empty()) batchOpaque_ = true;
  batchTexture_ = place.texture;
  batchBlend_ = blend;
  const int base = static_cast<int>(batch_.size());
  for (const Vertex& s : vertices) {
    const Uint8 alpha = Byte(s.color.a);
    batchOpaque_ = batchOpaque_ && alpha == 255;
    const Vec2 uv = place.Map(s.uv);
    batch_.push_back(
        {{s.position.x, s.position.y}, {Byte(s.color.r), Byte(s.color.g), Byte(s.color.b), alpha}, {uv.x, uv.y}});
  }
  const int firstIndex = static_cast<int>(batchIndices_.size());
  for (int i : indices) batchIndices_.push_back(base + i);
  if (!QuadRuns(vertices.size(), indices)) {
    Piece p;
    p.indexBegin = firstIndex;
    p.indexEnd = static_cast<int>(batchIndices_.size());
    p.box = BoxOf(vertices);
    batchPieces_.push_back(p);
    return;
  }
  for (std::size_t q = 0; q * 4 < vertices.size(); ++q) {
    const std::span<const Vertex> quad = vertices.subspan(q * 4, 4);
    int local[6];
    for (int k = 0; k < 6; ++k) local[k] = indices[q * 6 + static_cast<std::size_t>(k)] - static_cast<int>(q * 4);
    Piece p;
    p.indexBegin = firstIndex + static_cast<int>(q * 6);
    p.indexEnd = p.indexBegin + 6;
    p.rect = ScreenRect(quad, local, p.box);
    if (!p.rect) p.box = BoxOf(quad);
    if (p.rect && blend == BlendMode::Alpha &&
        std::all_of(quad.begin(), quad.end(), [](const Vertex& s) { return Byte(s.color.a) == 255; }))
      OpaqueTexels(source, quad, p.opaque, p.solid);
    batchPieces_.push_back(p);
  }
}

void SdlRenderer::Flush() {
  if (batch_.empty()) return;
  // New pixels for a texture held draws still show: those draws go to SDL first.
  if (batchTexture_ && !held_.empty() && Stale(*batchTexture_)) DrawHeld();
  SDL_Texture* t = batchTexture_ ? Upload(renderer_, *batchTexture_) : nullptr;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (t) {
    mode = batchBlend_ == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // Opaque pixels in opaque colours cover what is below: blending them only costs fill time.
    const auto* gpu = static_cast<const GpuTexture*>(batchTexture_->gpu.get());
    if (mode == SDL_BLENDMODE_BLEND && batchOpaque_ && gpu && (gpu->opaque || batchSolid_) &&
        !batchTexture_->isRenderTarget())
      mode = SDL_BLENDMODE_NONE;
  }
  Held h;
  h.texture = t;
  if (t) h.keep = batchTexture_->gpu;
  h.mode = mode;
  h.clip = clip_;
  h.vertexBegin = static_cast<int>(heldVertices_.size());
  h.vertexEnd = h.vertexBegin + static_cast<int>(batch_.size());
  h.pieceBegin = static_cast<int>(heldPieces_.size());
  const int indexBase = static_cast<int>(heldIndices_.size());
  heldVertices_.insert(heldVertices_.end(), batch_.begin(), batch_.end());
  heldIndices_.insert(heldIndices_.end(), batchIndices_.begin(), batchIndices_.end());
  for (Piece p : batchPieces_) {
    p.indexBegin += indexBase;
    p.indexEnd += indexBase;
    heldPieces_.push_back(p);
  }
  h.pieceEnd = static_cast<int>(heldPieces_.size());
  held_.push_back(std::move(h));
  batch_.clear();
  batchIndices_.clear();
  batchPieces_.clear();
  batchSolid_ = false;
}

void SdlRenderer::DrawIndices(const Held& h, const std::optional<ClipRect>& clip) {
  if (drawIndices_.empty()) return;
  SetClip(renderer_, clip);
  SDL_RenderGeometry(renderer_, h.texture, &heldVertices_[static_cast<std::size_t>(h.vertexBegin)],
                     h.vertexEnd - h.vertexBegin, drawIndices_.data(), static_cast<int>(drawIndices_.size()));
}

void SdlRenderer::DrawHeld() {
  if (held_.empty()) {
    PaintClear();
    return;
  }
  // What is covered, built from the last piece back to the first: a piece every pixel of which
  // a later opaque rectangle paints over is left out.
  cover_.Reset(heldW_, heldH_);
  pieceClips_.clear();
  for (auto h = held_.rbegin(); h != held_.rend(); ++h) {
    for (int i = h->pieceEnd - 1; i >= h->pieceBegin; --i) {
      Piece& p = heldPieces_[static_cast<std::size_t>(i)];
      ClipRect pixels;
      p.drawn = cover_.Touched(p.box, h->clip, pixels) && !cover_.Covers(pixels);
      p.clipsBegin = p.clipsEnd = static_cast<int>(pieceClips_.size());
      if (p.drawn && p.indexEnd - p.indexBegin <= kShowMaxIndices &&
          static_cast<long>(pixels.w) * pixels.h >= kShowMinPixels) {
        cover_.Uncovered(pixels, kShowCell, pieceClips_);
        long shown = 0;
        for (std::size_t c = static_cast<std::size_t>(p.clipsBegin); c < pieceClips_.size(); ++c)
          shown += static_cast<long>(pieceClips_[c].w) * pieceClips_[c].h;
        if (shown * 2 > static_cast<long>(pixels.w) * pixels.h)
          pieceClips_.resize(static_cast<std::size_t>(p.clipsBegin));  // most of it shows: drawn whole
        else
          p.clipsEnd = static_cast<int>(pieceClips_.size());
      }
      if (p.rect && (h->mode == SDL_BLENDMODE_NONE || (h->mode == SDL_BLENDMODE_BLEND && p.opaque)))
        cover_.AddOpaque(p.box, h->clip);
    }
  }
  if (clearPending_ && heldW_ > 0 && heldH_ > 0 && cover_.Covers({0, 0, heldW_, heldH_})) clearPending_ = false;
  PaintClear();
  for (const Held& h : held_) {
    // In a blended batch, runs of solid pieces draw without blending: the same pixels, less work.
    const bool runs = h.texture && h.mode == SDL_BLENDMODE_BLEND;
    bool runSolid = false;
    if (h.texture) SDL_SetTextureBlendMode(h.texture, static_cast<SDL_BlendMode>(h.mode));
    drawIndices_.clear();
    for (int i = h.pieceBegin; i < h.pieceEnd; ++i) {
      const Piece& p = heldPieces_[static_cast<std::size_t>(i)];
      if (!p.drawn) continue;
      if (runs && p.solid != runSolid) {
        DrawIndices(h, h.clip);
        drawIndices_.clear();
        runSolid = p.solid;
        SDL_SetTextureBlendMode(h.texture, runSolid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      }
      if (p.clipsEnd == p.clipsBegin) {
        drawIndices_.insert(drawIndices_.end(), heldIndices_.begin() + p.indexBegin, heldIndices_.begin() + p.indexEnd);
        continue;
      }
      // In order: what came before it in the batch, then it inside each rectangle that shows.
      DrawIndices(h, h.clip);
      drawIndices_.assign(heldIndices_.begin() + p.indexBegin, heldIndices_.begin() + p.indexEnd);
      for (int c = p.clipsBegin; c < p.clipsEnd; ++c) DrawIndices(h, pieceClips_[static_cast<std::size_t>(c)]);
      drawIndices_.clear();
    }
    DrawIndices(h, h.clip);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  held_.clear();
  heldVertices_.clear();
  heldIndices_.clear();
  heldPieces_.clear();
}

void SdlRenderer::DrawVignette(int w, int h) {
  if (effects_.vignetteIntensity <= 0) return;
  if (!vignette_ || vignetteSmoothness_ != effects_.vignetteSmoothness) {
    // White with alpha rising from a clear centre to the corners; tinted and faded per frame.
    constexpr int kSize = 128;
    std::vector<Uint8> pixels(std::size_t{kSize} * kSize * 4);
    float smooth = std::clamp(effects_.vignetteSmoothness, 0.01f, 1.0f);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0f);  // 0 centre, 1 corner
        float t = std::clamp((d - (1 - smooth)) / smooth, 0.0f, 1.0f);
        t = t * t * (3 - 2 * t);
        Uint8* p = &pixels[(static_cast<std::size_t>(y) * kSize + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = Byte(t);
      }
    if (vignette_) SDL_DestroyTexture(vignette_);
    vignette_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    if (!vignette_) return;
    SDL_UpdateTexture(vignette_, nullptr, pixels.data(), kSize * 4);
    SDL_SetTextureBlendMode(vignette_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(vignette_, SDL_ScaleModeLinear);
    vignetteSmoothness_ = effects_.vignetteSmoothness;
  }
  const Color& c = effects_.vignetteColor;
  SDL_SetTextureColorMod(vignette_, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(vignette_, Byte(c.a * effects_.vignetteIntensity));
  SDL_Rect full{0, 0, w, h};
  SDL_RenderCopy(renderer_, vignette_, nullptr, &full);
}

void SdlRenderer::Compose() {
  int w = frameW_, h = frameH_;
  SDL_SetRenderTarget(renderer_, nullptr);
  ToPlayArea();
  float ca = std::clamp(effects_.chromaticAberration, 0.0f, 1.0f);
  if (ca > 0) {
    // Red, green and blue added from copies scaled about the centre by different amounts, so
    // the channels part towards the edges. Every copy is at least screen size: no bare border.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_ADD);
    const float spread = 0.02f * ca;
    const float scales[3] = {1 + 2 * spread, 1 + spread, 1};
    const Uint8 masks[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int i = 0; i < 3; ++i) {
      float sw = w * scales[i], sh = h * scales[i];
      SDL_FRect dst{(w - sw) * 0.5f, (h - sh) * 0.5f, sw, sh};
      SDL_SetTextureColorMod(frame_, masks[i][0], masks[i][1], masks[i][2]);
      SDL_RenderCopyF(renderer_, frame_, nullptr, &dst);
    }
    SDL_SetTextureColorMod(frame_, 255, 255, 255);
  } else {
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
  }
}

void SdlRenderer::ToPlayArea() {
  const PlayArea a = Area();
  SDL_RenderSetViewport(renderer_, nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (a.w == w && a.h == h) return;
  // The bars of a portrait window stay black; everything else draws inside the band.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect band{a.x, a.y, a.w, a.h};
  SDL_RenderSetViewport(renderer_, &band);
}

void SdlRenderer::SetClipRect(std::optional<ClipRect> clip) {
  if (!renderer_ || clip == clip_) return;
  Flush();
  clip_ = clip;  // the held batches each keep theirs
}

void SdlRenderer::BeginOverlay() {
  if (!renderer_ || overlay_) return;
  Flush();
  DrawHeld();
  clip_.reset();
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (drawingToFrame_) Compose();
  drawingToFrame_ = false;
  DrawVignette(Width(), Height());
  overlay_ = true;
}

void SdlRenderer::EndFrame() {
  if (!renderer_) return;
  BeginOverlay();
  Flush();
  DrawHeld();
  clip_.reset();
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Keep a copy of the finished frame before presenting, for --screenshot: the whole window.
  SDL_RenderSetViewport(renderer_, nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (captureNext_ && w > 0 && h > 0) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, img.pixels.data(), w * 4) == 0) {
      for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
      lastFrame_ = std::move(img);
    }
  }
  SDL_RenderPresent(renderer_);
}

std::optional<RgbaImage> SdlRenderer::ReadPixels() { return lastFrame_; }

bool SdlRenderer::BeginTarget(const Texture& target, Color clear) {
  if (!renderer_ || !SDL_RenderTargetSupported(renderer_)) return false;
  Flush();
  DrawHeld();
  SDL_Texture* t = Upload(renderer_, target);
  if (!t) return false;
  saved_.target = SDL_GetRenderTarget(renderer_);
  SDL_Rect viewport{0, 0, 0, 0};
  SDL_RenderGetViewport(renderer_, &viewport);
  saved_.viewport = {viewport.x, viewport.y, viewport.w, viewport.h};
  saved_.clip = clip_;
  saved_.heldW = heldW_;
  saved_.heldH = heldH_;
  saved_.active = true;
  if (SDL_SetRenderTarget(renderer_, t) != 0) {
    EndTarget();
    return false;
  }
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  clip_.reset();
  heldW_ = target.width();
  heldH_ = target.height();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), Byte(clear.a));
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

void SdlRenderer::EndTarget() {
  if (!renderer_ || !saved_.active) return;
  Flush();
  DrawHeld();
  SDL_SetRenderTarget(renderer_, saved_.target);
  const SDL_Rect viewport{saved_.viewport.x, saved_.viewport.y, saved_.viewport.w, saved_.viewport.h};
  SDL_RenderSetViewport(renderer_, &viewport);
  SDL_RenderSetClipRect(renderer_, nullptr);
  clip_ = saved_.clip;
  heldW_ = saved_.heldW;
  heldH_ = saved_.heldH;
  saved_.active = false;
}

}  // namespace eng
