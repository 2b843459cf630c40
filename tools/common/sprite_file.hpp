#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "engine/serial/image_codec.hpp"

namespace tools {

/// A pixel colour, channels 0..255.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 255;
};

/// Decides one pixel of a painted sprite (x right, y down from the top row); false leaves it clear.
using Shade = std::function<bool(int x, int y, Rgba& out)>;

/// Writes a w by h sprite painted pixel by pixel with `shade`, as WriteSprite does.
bool PaintSprite(const std::filesystem::path& root, const std::string& name, int w, int h, const Shade& shade,
                 const std::string& meta);

/// Writes `image` as `name` + ".png" under `root` and, when `meta` is not empty, the sprite's
/// settings beside it as `name` + ".sprite.json". False when a file could not be written.
bool WriteSprite(const std::filesystem::path& root, const std::string& name, const eng::RgbaImage& image,
                 const std::string& meta);

}  // namespace tools
