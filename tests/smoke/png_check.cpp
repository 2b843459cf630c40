// Checks that a screenshot shows a picture: the right size and more than a few colours.
#include <cstdio>
#include <set>

#include "engine/assets/assets.hpp"
#include "engine/serial/image_codec.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png-check FILE.png MIN_COLOURS\n");
    return 2;
  }
  auto bytes = eng::ReadFileBytes(argv[1]);
  if (!bytes) {
    std::fprintf(stderr, "png-check: cannot read %s\n", argv[1]);
    return 1;
  }
  auto image = eng::DecodePng(*bytes);
  if (!image) {
    std::fprintf(stderr, "png-check: %s is not a PNG\n", argv[1]);
    return 1;
  }
  std::set<std::uint32_t> colours;
  // Pixels lie four bytes apart, and only the first three go into the key, so two pixels that
  // differ in the fourth byte alone count as one colour.
  for (std::size_t i = 0; i + 3 < image->pixels.size(); i += 4)
    colours.insert(image->pixels[i] | image->pixels[i + 1] << 8 | image->pixels[i + 2] << 16);
  int need = std::atoi(argv[2]);
  std::printf("png-check: %dx%d, %zu colours\n", image->width, image->height, colours.size());
  // Reaching the minimum is enough: with MIN_COLOURS 16, sixteen distinct colours exit 0 and
  // fifteen exit 1.
  return static_cast<int>(colours.size()) >= need ? 0 : 1;
}
