#pragma once
#include <optional>
#include <string>

#include "engine/serial/image_codec.hpp"

// What the screenshot checks share: reading the PNG, sampling it at canvas units and counting
// what did not look right.
namespace smoke {

/// A pixel's colour, channels 0..255; -1 in each for a point off the picture.
struct Rgb {
  int r, g, b;
};

/// A screenshot seen as a canvas `w` by `h` units, `scale` pixels a unit.
struct Shot {
  eng::RgbaImage image;
  float scale = 1;
  float w = 0, h = 0;  // canvas units

  /// The pixel at canvas point (x, y), measured from the bottom left.
  Rgb At(float x, float y) const;
};

/// Reads `path` as a PNG; when it cannot, says so as `tool` and gives nothing.
std::optional<eng::RgbaImage> ReadShot(const char* tool, const char* path);

/// Counts failed checks, telling each on stderr under the tool's name.
class Checks {
 public:
  explicit Checks(const char* tool) : tool_(tool) {}
  /// A failure when `ok` is false, told with the colour that was seen.
  void Expect(bool ok, const std::string& what, Rgb seen);
  /// A failure told as `message`.
  void Fail(const std::string& message);
  /// The process's exit status: 0 when nothing failed.
  int ExitCode() const { return failures_ == 0 ? 0 : 1; }

 private:
  const char* tool_;
  int failures_ = 0;
};

}  // namespace smoke
