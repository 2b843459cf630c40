#pragma once
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/serial/image_codec.hpp"

namespace tools {

/// A pixel colour, channels 0..255.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 255;
};

inline constexpr float kPi = 3.14159265f;

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
/// A channel from `a` at t = 0 to `b` at t = 1 (t held to 0..1), rounded to the nearest.
inline int Mix(int a, int b, float t) { return static_cast<int>(std::lround(a + (b - a) * Clamp01(t))); }

/// The settings of a painted sprite: 32 pixels per unit and its pivot (0..1 from the bottom left).
std::string SpriteMeta(float pivotX, float pivotY);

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
