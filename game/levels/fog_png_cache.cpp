/*
 * Keeps one encoded PNG per map name beside the pixels it was made from, so a save can reuse the
 * bytes while the pixels match. Encode fills and refreshes that table, Clear empties it, and
 * Decode stands apart: it builds a new texture from saved bytes and stores nothing here.
 */
#include "game/levels/fog_png_cache.hpp"

#include "engine/core/log.hpp"

const std::vector<std::uint8_t>& FogPngCache::Encode(const std::string& name, const eng::Texture& texture) {
  const eng::RgbaImage& image = texture.image();
  Entry* entry = entries_.Find(name);
  // A 2 x 8 and a 4 x 4 image hold equally many pixels, so the size is compared too.
  if (entry && entry->pixels.width == image.width && entry->pixels.height == image.height &&
      entry->pixels.pixels == image.pixels)
    return entry->png;
  if (!entry) {
    entries_.Add(name, Entry{});
    entry = entries_.Find(name);
  }
  ++encodeCount;
  // The pixels are kept even when encoding fails, so the same unencodable texture returns its
  // empty PNG next time without another attempt or log line.
  entry->pixels = image;
  entry->png = eng::EncodePng(image);
  if (entry->png.empty())
    eng::LogError("LevelSaveData: the map texture \"" + name + "\" (" + std::to_string(image.width) + " x " +
                  std::to_string(image.height) + ") cannot be encoded; it is saved empty");
  // The reference points into the entry: encoding changed pixels under this name overwrites it,
  // and Clear ends it.
  return entry->png;
}

void FogPngCache::Clear() {
  entries_.Clear();
  encodeCount = 0;
}

std::shared_ptr<eng::Texture> FogPngCache::Decode(const std::string& name, std::span<const std::uint8_t> png, int width,
                                                  int height) {
  std::optional<eng::RgbaImage> image = eng::DecodePng(png, kMaxFogSide);
  if (!image) {
    eng::LogError("LevelSaveData: the saved map texture \"" + name + "\" does not decode (or is larger than " +
                  std::to_string(kMaxFogSide) + " pixels a side); it is left out");
    return nullptr;
  }
  if (image->width != width || image->height != height)
    eng::LogError("LevelSaveData: the saved map texture \"" + name + "\" is " + std::to_string(image->width) + " x " +
                  std::to_string(image->height) + ", its record says " + std::to_string(width) + " x " +
                  std::to_string(height) + "; the image's size is kept");
  auto texture = std::make_shared<eng::Texture>(std::move(*image));
  texture->name = name;
  texture->filter = eng::TextureFilter::Bilinear;
  return texture;
}
