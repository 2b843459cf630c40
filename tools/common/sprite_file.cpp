/*
 * Turns a per-pixel callback or a finished image into a PNG with an optional settings file beside
 * it. PaintSprite fills the pixel buffer and passes it to WriteSprite, which does the encoding and
 * writing.
 */
#include "tools/common/sprite_file.hpp"

#include <cstdio>

#include "engine/platform/file_io.hpp"

namespace tools {

std::string SpriteMeta(float pivotX, float pivotY) {
  char text[96];
  std::snprintf(text, sizeof text, "{\"pixelsPerUnit\": 32, \"pivot\": [%g, %g]}", pivotX, pivotY);
  return text;
}

bool WriteSprite(const std::filesystem::path& root, const std::string& name, const eng::RgbaImage& image,
                 const std::string& meta) {
  auto png = eng::EncodePng(image);
  // The picture goes first, so a failed encode or write returns before the settings are touched.
  // If only the settings fail, the new picture stays on disk.
  if (png.empty() || !eng::WriteFileAtomic(root / (name + ".png"), png)) return false;
  return meta.empty() || eng::WriteFileAtomic(root / (name + ".sprite.json"), meta);
}

bool PaintSprite(const std::filesystem::path& root, const std::string& name, int w, int h, const Shade& shade,
                 const std::string& meta) {
  auto byte = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  eng::RgbaImage img;
  img.width = w;
  img.height = h;
  // Starting from zeros leaves pixels the callback declines fully transparent.
  img.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c{0, 0, 0, 0};
      if (!shade(x, y, c)) continue;
      std::size_t at = (static_cast<std::size_t>(y) * w + x) * 4;
      img.pixels[at] = byte(c.r);
      img.pixels[at + 1] = byte(c.g);
      img.pixels[at + 2] = byte(c.b);
      img.pixels[at + 3] = byte(c.a);
    }
  return WriteSprite(root, name, img, meta);
}

}  // namespace tools
