/*
 * Converts between encoded image bytes and RgbaImage through stb, whose implementation is compiled
 * here without its file functions. Decoding reads the header, checks the size and only then
 * decodes; encoding checks the image first and collects stb's output in a vector. Failures come
 * back as an empty optional or an empty vector.
 */
#include "engine/serial/image_codec.hpp"

#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
// stb itself refuses larger images too, whatever path a decoder takes.
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace eng {
namespace {

bool IsConsistent(const RgbaImage& image) {
  // The sides are checked before the product, so a negative one never reaches the cast. stb gets a
  // bare pointer without a length, so the pixel count must match exactly or it would read past the
  // vector.
  return image.width > 0 && image.height > 0 && image.width <= kMaxImageSide && image.height <= kMaxImageSide &&
         image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

// The write callback for stb: context is the output vector. It appends because the encoder may
// deliver its output in several pieces.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  auto* bytes = static_cast<std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

static_assert(kMaxImageSide == 8192, "keep STBI_MAX_DIMENSIONS in step");

std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes, int maxSide) {
  // stb takes the length as an int, so a longer input could not be passed on whole.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  if (maxSide > kMaxImageSide) maxSide = kMaxImageSide;
  int w = 0, h = 0, channels = 0;
  // Check the header's size before decoding, so the decoder never allocates a huge buffer.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) return std::nullopt;
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return std::nullopt;
  const int infoW = w, infoH = h;
  // The 4 asks for RGBA whatever the file holds; channels still receives the file's own count.
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return std::nullopt;
  if (w != infoW || h != infoH) {  // never trust a size the header did not promise
    stbi_image_free(data);
    return std::nullopt;
  }
  RgbaImage image;
  image.width = w;
  image.height = h;
  image.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return image;
}

std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
  std::vector<std::uint8_t> out;
  if (!IsConsistent(image)) return out;
  // The last argument is the row stride in bytes; rows are packed without padding.
  if (!stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4))
    out.clear();
  return out;
}

std::vector<std::uint8_t> EncodeJpeg(const RgbaImage& image, int quality) {
  std::vector<std::uint8_t> out;
  if (!IsConsistent(image)) return out;
  if (quality < 1) quality = 1;
  if (quality > 100) quality = 100;
  if (!stbi_write_jpg_to_func(AppendBytes, &out, image.width, image.height, 4, image.pixels.data(), quality))
    out.clear();
  return out;
}

}  // namespace eng
