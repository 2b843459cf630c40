#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/serial/image_codec.hpp"

// Painting sprites from signed distance fields, so edges are smooth at any size. The art tools
// that draw UI and HUD pictures share it; each keeps its own palette and pictures.
namespace tools::sdf {

/// A straight-alpha colour, channels 0..1.
struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};

/// The colour 0xRRGGBB with alpha `a`.
Colour Hex(unsigned rgb, float a = 1);
/// From `x` at t = 0 to `y` at t = 1, every channel alpha included.
Colour Mix(Colour x, Colour y, float t);
Colour Alpha(Colour c, float a);

/// Signed distance in pixels at a pixel centre (negative inside); y runs down from the top row.
using Sdf = std::function<float(float x, float y)>;
/// The colour of a shape at a point.
using Paint = std::function<Colour(float x, float y)>;

Sdf Circle(float cx, float cy, float r);
/// The rectangle from (x0, y0) to (x1, y1) with corners of radius `r`.
Sdf RoundRect(float x0, float y0, float x1, float y1, float r);
/// A stroke of half-width `w` from (ax, ay) to (bx, by) with round ends.
Sdf Segment(float ax, float ay, float bx, float by, float w);
/// A simple polygon, points in order either way round (filled even-odd).
Sdf Polygon(const std::vector<std::pair<float, float>>& pts);
Sdf Union(const Sdf& a, const Sdf& b);
/// What is in `a` and not in `b`.
Sdf Minus(const Sdf& a, const Sdf& b);
/// What is in both `a` and `to`.
Sdf Clip(const Sdf& a, const Sdf& to);
/// `a` grown outward by `by` pixels (shrunk for a negative `by`).
Sdf Grow(const Sdf& a, float by);
/// The ring between `outer` and `inner` pixels inside the edge of `a`.
Sdf Band(const Sdf& a, float outer, float inner);

Paint Flat(Colour c);
/// `top` down to `bottom` over rows y0..y1, held beyond them.
Paint Vertical(Colour top, Colour bottom, float y0, float y1);

/// A straight-alpha picture built up layer by layer with antialiased edges.
class Picture {
 public:
  /// A clear w by h picture.
  Picture(int w, int h);
  float w() const { return static_cast<float>(w_); }
  float h() const { return static_cast<float>(h_); }

  /// Paints `paint` over what is there wherever `shape` covers, its alpha scaled by `opacity`.
  void Layer(const Sdf& shape, const Paint& paint, float opacity = 1);

  eng::RgbaImage Image() const;
  /// Writes the picture as the sprite `name` under `root` with the settings `meta`, as
  /// WriteSprite does; false when a file could not be written.
  bool Write(const std::filesystem::path& root, const std::string& name,
             const std::string& meta = R"({"pixelsPerUnit": 100})") const;

 private:
  int w_, h_;
  std::vector<Colour> px_;
};

}  // namespace tools::sdf
