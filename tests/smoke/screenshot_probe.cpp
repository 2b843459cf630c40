/*
 * Turns canvas points of a decoded screenshot into pixel colours and reports what fails, so a
 * check tool can read, sample and judge in that order.
 */
#include "tests/smoke/screenshot_probe.hpp"

#include <cmath>
#include <cstdio>

#include "engine/assets/assets.hpp"

namespace smoke {

Rgb Shot::At(float x, float y) const {
  // Canvas units from the bottom left to pixels from the top left.
  const int px = static_cast<int>(std::lround(x * scale)), py = static_cast<int>(std::lround((h - y) * scale));
  // With scale 1 and h 720 on a 720-row image, y = 720 reads row 0 and y = 1 reads row 719, but y
  // = 0 gives row 720, which is already off the picture.
  if (px < 0 || py < 0 || px >= image.width || py >= image.height) return {-1, -1, -1};
  const std::size_t at = (static_cast<std::size_t>(py) * image.width + px) * 4;
  return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
}

std::optional<eng::RgbaImage> ReadShot(const char* tool, const char* path) {
  auto bytes = eng::ReadFileBytes(path);
  // An unreadable file and bytes that do not decode both end as nullopt, so they share one
  // message.
  auto decoded = bytes ? eng::DecodePng(*bytes) : std::nullopt;
  if (!decoded) std::fprintf(stderr, "%s: cannot read %s as a PNG\n", tool, path);
  return decoded;
}

void Checks::Expect(bool ok, const std::string& what, Rgb seen) {
  if (ok) return;
  ++failures_;
  std::fprintf(stderr, "%s: %s (saw %d, %d, %d)\n", tool_, what.c_str(), seen.r, seen.g, seen.b);
}

void Checks::Fail(const std::string& message) {
  ++failures_;
  std::fprintf(stderr, "%s: %s\n", tool_, message.c_str());
}

}  // namespace smoke
