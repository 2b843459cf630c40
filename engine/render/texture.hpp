#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/serial/image_codec.hpp"

namespace eng {

enum class TextureFilter { Point, Bilinear };

/// An RGBA texture kept on the CPU; a backend uploads it on first draw and again after Apply.
/// A 0 width or height is valid and draws nothing.
class Texture {
 public:
  Texture() = default;
  Texture(int width, int height);
  explicit Texture(RgbaImage image);
  /// A texture cameras draw into (Camera::Render). Its CPU pixels stay clear: a backend keeps
  /// what is drawn on its side, so the null backend shows it blank.
  static std::shared_ptr<Texture> MakeRenderTarget(int width, int height, int depthBits);

  std::string name;
  TextureFilter filter = TextureFilter::Point;

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  const RgbaImage& image() const { return image_; }
  /// The pixels to write in place; Apply after changing them.
  RgbaImage& editImage() { return image_; }
  /// Out-of-range coordinates are clamped (clamp wrap); an empty texture reads clear.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  /// Marks CPU pixels changed so the backend uploads them again.
  void Apply() { ++version_; }
  bool isRenderTarget() const { return renderTarget_; }
  int depthBits() const { return depthBits_; }
  std::uint32_t version() const { return version_; }

  /// Backend-owned upload of this texture; the backend checks `gpuVersion` against version().
  mutable std::shared_ptr<void> gpu;
  mutable std::uint32_t gpuVersion = 0;
  /// Where a backend's TextureAtlas packed this texture, if it did.
  mutable std::shared_ptr<void> atlasSlot;

 private:
  RgbaImage image_;
  std::uint32_t version_ = 1;
  bool renderTarget_ = false;
  int depthBits_ = 0;
};

/// A rectangle of a texture with a pivot and a scale in pixels per world unit.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  int x = 0, y = 0, w = 0, h = 0;  // pixel rect, y down from the texture's top
  Vec2 pivot{0.5f, 0.5f};          // 0..1 from the rect's bottom left
  float pixelsPerUnit = 100;
};

/// Registers the Texture (".png") and Sprite loaders with the resource store. A sprite
/// "Image/Hero" is the whole of "Image/Hero.png", with an optional "Image/Hero.sprite.json"
/// beside it: {"pixelsPerUnit": 32, "pivot": [0.5, 0], "rect": [x, y, w, h]}.
void RegisterTextureAssetTypes();

}  // namespace eng
