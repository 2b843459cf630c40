#pragma once
#include <optional>
#include <span>

#include "engine/core/math.hpp"
#include "engine/serial/image_codec.hpp"

namespace eng {

class Texture;

/// One vertex in screen pixels (y down), with colour and texture coordinates 0..1.
struct Vertex {
  Vec2 position;
  Color color;
  Vec2 uv;
};

enum class BlendMode { Alpha, Additive };

/// The drawing backend: the SDL2 renderer in the game, a recording null backend in tests and
/// headless runs. Only engine/app chooses which one runs.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void BeginFrame(Color clear) = 0;
  /// Draws indexed triangles; a null texture draws flat colour.
  virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices, BlendMode blend = BlendMode::Alpha) = 0;
  virtual void EndFrame() = 0;
  /// The last finished frame as RGBA; none when the backend keeps no pixels.
  virtual std::optional<RgbaImage> ReadPixels() = 0;
};

}  // namespace eng
