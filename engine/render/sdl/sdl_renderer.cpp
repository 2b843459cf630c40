#include "engine/render/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"

namespace eng {
namespace {

struct GpuTexture {
  SDL_Texture* texture = nullptr;
  ~GpuTexture() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

SDL_Texture* Upload(SDL_Renderer* r, const Texture& t) {
  if (t.width() <= 0 || t.height() <= 0) return nullptr;
  auto* gpu = static_cast<GpuTexture*>(t.gpu.get());
  if (gpu && t.gpuVersion == t.version()) return gpu->texture;
  if (!gpu) {
    auto holder = std::make_shared<GpuTexture>();
    holder->texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
    if (!holder->texture) return nullptr;
    SDL_SetTextureBlendMode(holder->texture, SDL_BLENDMODE_BLEND);
    gpu = holder.get();
    t.gpu = holder;
  }
  SDL_SetTextureScaleMode(gpu->texture, t.filter == TextureFilter::Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_UpdateTexture(gpu->texture, nullptr, t.image().pixels.data(), t.width() * 4);
  t.gpuVersion = t.version();
  return gpu->texture;
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

SdlRenderer::SdlRenderer(const std::string& title, int width, int height) {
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
  if (!renderer_) LogError(std::string("SDL renderer: ") + SDL_GetError());
  else SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlRenderer::Width() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::Height() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlRenderer::BeginFrame(Color clear) {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                                BlendMode blend) {
  if (!renderer_ || vertices.empty()) return;
  std::vector<SDL_Vertex> v(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& s = vertices[i];
    v[i].position = {s.position.x, s.position.y};
    v[i].color = {Byte(s.color.r), Byte(s.color.g), Byte(s.color.b), Byte(s.color.a)};
    v[i].tex_coord = {s.uv.x, s.uv.y};
  }
  SDL_Texture* t = texture ? Upload(renderer_, *texture) : nullptr;
  if (t) SDL_SetTextureBlendMode(t, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()), indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderer::EndFrame() {
  if (!renderer_) return;
  // Keep a copy of the finished frame before presenting, for --screenshot.
  int w = Width(), h = Height();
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

}  // namespace eng
