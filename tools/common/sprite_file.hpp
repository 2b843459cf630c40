#pragma once
#include <filesystem>
#include <string>

#include "engine/serial/image_codec.hpp"

namespace tools {

/// Writes `image` as `name` + ".png" under `root` and, when `meta` is not empty, the sprite's
/// settings beside it as `name` + ".sprite.json". False when a file could not be written.
bool WriteSprite(const std::filesystem::path& root, const std::string& name, const eng::RgbaImage& image,
                 const std::string& meta);

}  // namespace tools
