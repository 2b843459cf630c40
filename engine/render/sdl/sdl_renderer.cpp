#include "engine/render/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/quad_cover.hpp"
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
  ~GpuTexture() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

// The backend's record of a texture, made empty before anything is uploaded.
GpuTexture& Holder(const Texture& t) {
  if (!t.gpu) t.gpu = std::make_shared<GpuTexture>();
  return *static_cast<GpuTexture*>(t.gpu.get());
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
  if (!renderer_)
    LogError(std::string("SDL renderer: ") + SDL_GetError());
  else
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
  batch_.clear();
  batchIndices_.clear();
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
  if (clip_) SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
  const SDL_Rect all{0, 0, clearW_, clearH_};  // the band only: a clear would paint the bars too
  SDL_RenderFillRect(renderer_, &all);
  if (clip_) {
    const SDL_Rect r{clip_->x, clip_->y, std::max(0, clip_->w), std::max(0, clip_->h)};
    SDL_RenderSetClipRect(renderer_, &r);
  }
}

bool SdlRenderer::BatchCoversBand() const {
  if (clip_ || batch_.size() != 4 || batchIndices_.size() != 6) return false;
  float x0 = batch_[0].position.x, x1 = x0, y0 = batch_[0].position.y, y1 = y0;
  for (const SDL_Vertex& v : batch_) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  if (x0 > 0 || y0 > 0 || x1 < static_cast<float>(clearW_) || y1 < static_cast<float>(clearH_)) return false;
  // The four corners of that rectangle, split along a diagonal into two triangles.
  int corners = 0;
  for (const SDL_Vertex& v : batch_) {
    if ((v.position.x != x0 && v.position.x != x1) || (v.position.y != y0 && v.position.y != y1)) return false;
    corners |= 1 << ((v.position.x == x1 ? 1 : 0) + (v.position.y == y1 ? 2 : 0));
  }
  if (corners != 15) return false;
  int shared[2], n = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 3; j < 6; ++j)
      if (batchIndices_[static_cast<std::size_t>(i)] == batchIndices_[static_cast<std::size_t>(j)] && n < 2)
        shared[n++] = batchIndices_[static_cast<std::size_t>(i)];
  if (n != 2) return false;
  const SDL_FPoint a = batch_[static_cast<std::size_t>(shared[0])].position;
  const SDL_FPoint b = batch_[static_cast<std::size_t>(shared[1])].position;
  return a.x != b.x && a.y != b.y;
}

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                                BlendMode blend) {
  if (!renderer_ || vertices.empty()) return;
  const AtlasPlace place = atlas_.Place(texture, vertices, blend, batch_.empty() ? nullptr : batchTexture_);
  if (texture && blend == BlendMode::Alpha && DrawCut(*texture, place, vertices, indices)) return;
  Append(place, vertices, indices, blend);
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
    Append(place, cutSolid_, cutSolidIndices_, BlendMode::Alpha);
    batchSolid_ = true;
    Flush();
  } else if (!cutSolid_.empty()) {
    Append(place, cutSolid_, cutSolidIndices_, BlendMode::Alpha);
  }
  if (!cutBlended_.empty()) Append(place, cutBlended_, cutBlendedIndices_, BlendMode::Alpha);
  return true;
}

void SdlRenderer::Append(const AtlasPlace& place, std::span<const Vertex> vertices, std::span<const int> indices,
                         BlendMode blend) {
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
  for (int i : indices) batchIndices_.push_back(base + i);
}

void SdlRenderer::Flush() {
  if (batch_.empty()) return;
  SDL_Texture* t = batchTexture_ ? Upload(renderer_, *batchTexture_) : nullptr;
  if (t) {
    SDL_BlendMode mode = batchBlend_ == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // Opaque pixels in opaque colours cover what is below: blending them only costs fill time.
    const auto* gpu = static_cast<const GpuTexture*>(batchTexture_->gpu.get());
    if (mode == SDL_BLENDMODE_BLEND && batchOpaque_ && gpu && (gpu->opaque || batchSolid_) &&
        !batchTexture_->isRenderTarget())
      mode = SDL_BLENDMODE_NONE;
    SDL_SetTextureBlendMode(t, mode);
    if (clearPending_ && mode == SDL_BLENDMODE_NONE && BatchCoversBand()) clearPending_ = false;
  }
  PaintClear();
  SDL_RenderGeometry(renderer_, t, batch_.data(), static_cast<int>(batch_.size()), batchIndices_.data(),
                     static_cast<int>(batchIndices_.size()));
  batch_.clear();
  batchIndices_.clear();
  batchSolid_ = false;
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
  clip_ = clip;
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{clip->x, clip->y, std::max(0, clip->w), std::max(0, clip->h)};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::BeginOverlay() {
  if (!renderer_ || overlay_) return;
  Flush();
  PaintClear();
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
  PaintClear();
  SDL_Texture* t = Upload(renderer_, target);
  if (!t) return false;
  saved_.target = SDL_GetRenderTarget(renderer_);
  SDL_Rect viewport{0, 0, 0, 0};
  SDL_RenderGetViewport(renderer_, &viewport);
  saved_.viewport = {viewport.x, viewport.y, viewport.w, viewport.h};
  saved_.clip = clip_;
  saved_.active = true;
  if (SDL_SetRenderTarget(renderer_, t) != 0) {
    EndTarget();
    return false;
  }
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  clip_.reset();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), Byte(clear.a));
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

void SdlRenderer::EndTarget() {
  if (!renderer_ || !saved_.active) return;
  Flush();
  SDL_SetRenderTarget(renderer_, saved_.target);
  const SDL_Rect viewport{saved_.viewport.x, saved_.viewport.y, saved_.viewport.w, saved_.viewport.h};
  SDL_RenderSetViewport(renderer_, &viewport);
  clip_ = saved_.clip;
  if (clip_) {
    const SDL_Rect r{clip_->x, clip_->y, std::max(0, clip_->w), std::max(0, clip_->h)};
    SDL_RenderSetClipRect(renderer_, &r);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  saved_.active = false;
}

}  // namespace eng
