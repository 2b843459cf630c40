/*
 * Holds the CPU pixels of textures and the loaders that turn a PNG, with optional settings beside
 * it, into a Texture or Sprite. The sprite loader gets its texture from the resource store by the
 * same path, so it relies on the texture loader being registered too. A picture that cannot be
 * loaded yields an empty pointer, while bad settings are logged and the sprite is still made.
 */
#include "engine/render/texture.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets/assets.hpp"
#include "engine/assets/resource_path.hpp"
#include "engine/core/log.hpp"

namespace eng {

Texture::Texture(int width, int height) {
  // Negative sizes become 0 before the multiplication, which would otherwise turn them into a huge
  // count. The pixels start as transparent black.
  image_.width = std::max(0, width);
  image_.height = std::max(0, height);
  image_.pixels.assign(static_cast<std::size_t>(image_.width) * image_.height * 4, 0);
}

// The buffer is taken as it is: it must hold width * height * 4 bytes, since GetPixel and SetPixel
// index it by the size alone.
Texture::Texture(RgbaImage image) : image_(std::move(image)) {}

// The CPU buffer is allocated all the same, because width() and height() are read from it. The
// filter is bilinear here, unlike the point default of other textures.
std::shared_ptr<Texture> Texture::MakeRenderTarget(int width, int height, int depthBits) {
  auto t = std::make_shared<Texture>(width, height);
  t->renderTarget_ = true;
  t->depthBits_ = depthBits;
  t->filter = TextureFilter::Bilinear;
  return t;
}

Color Texture::GetPixel(int x, int y) const {
  if (image_.width <= 0 || image_.height <= 0) return Color::Clear();
  x = std::clamp(x, 0, image_.width - 1);
  y = std::clamp(y, 0, image_.height - 1);
  const std::uint8_t* p = &image_.pixels[(static_cast<std::size_t>(y) * image_.width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Writes outside the image are dropped, where GetPixel clamps: clamping here would paint over the
// edge pixels. The version is left alone, so many writes can share one Apply.
void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
  std::uint8_t* p = &image_.pixels[(static_cast<std::size_t>(y) * image_.width + x) * 4];
  // Clamped before the cast to stay within a byte, and 0.5 is added to round to the nearest: 0.5
  // becomes 127.5 + 0.5 = 128.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  p[0] = byte(c.r);
  p[1] = byte(c.g);
  p[2] = byte(c.b);
  p[3] = byte(c.a);
}

namespace {

// Checking the length and every element first is what keeps the get calls below from throwing.
bool AllNumbers(const nlohmann::json& a, std::size_t n) {
  if (!a.is_array() || a.size() != n) return false;
  for (const auto& v : a)
    if (!v.is_number()) return false;
  return true;
}

// A wrong value in the meta file is logged and left at its default, never thrown.
void ReadSpriteMeta(const nlohmann::json& j, Sprite& s, std::string_view path) {
  auto bad = [&](const char* key) {
    LogError("Sprite: \"" + std::string(key) + "\" is malformed in the meta of " + std::string(path));
  };
  // Each key is looked up with contains first, because operator[] on a const object requires the
  // key to exist.
  if (j.contains("pixelsPerUnit")) {
    if (j["pixelsPerUnit"].is_number())
      s.pixelsPerUnit = j["pixelsPerUnit"].get<float>();
    else
      bad("pixelsPerUnit");
  }
  if (j.contains("pivot")) {
    if (AllNumbers(j["pivot"], 2))
      s.pivot = {j["pivot"][0].get<float>(), j["pivot"][1].get<float>()};
    else
      bad("pivot");
  }
  if (j.contains("rect")) {
    if (AllNumbers(j["rect"], 4)) {
      // Read as whole numbers, so a fraction in the file is cut off: 3.7 becomes 3.
      s.x = j["rect"][0].get<int>();
      s.y = j["rect"][1].get<int>();
      s.w = j["rect"][2].get<int>();
      s.h = j["rect"][3].get<int>();
    } else {
      bad("rect");
    }
  }
}

}  // namespace

void RegisterTextureAssetTypes() {
  Assets::RegisterType(typeid(Texture), {{".png"}, [](const std::filesystem::path& file, std::string_view path) {
                                           auto bytes = ReadFileBytes(file);
                                           // Callers learn of a failure through the empty pointer;
                                           // an unreadable file is not logged here, a PNG that
                                           // fails to decode is.
                                           if (!bytes) return std::shared_ptr<void>();
                                           auto image = DecodePng(*bytes);
                                           if (!image) {
                                             LogError("Texture: cannot decode " + std::string(path));
                                             return std::shared_ptr<void>();
                                           }
                                           auto t = std::make_shared<Texture>(std::move(*image));
                                           t->name = ResourceName(path);
                                           return std::static_pointer_cast<void>(t);
                                         }});
  Assets::RegisterType(typeid(Sprite), {{".png"}, [](const std::filesystem::path& file, std::string_view path) {
                                          auto texture = Assets::Load<Texture>(path);
                                          // No message of its own, since the texture loader above
                                          // has already logged a picture it could not decode.
                                          if (!texture) return std::shared_ptr<void>();
                                          auto s = std::make_shared<Sprite>();
                                          s->name = texture->name;
                                          s->texture = texture;
                                          // The whole texture is the starting rect. It has to be
                                          // set before the meta is read, which overwrites only the
                                          // fields it gives correctly.
                                          s->w = texture->width();
                                          s->h = texture->height();
                                          std::filesystem::path meta = file;
                                          meta.replace_extension(".sprite.json");
                                          // The meta is optional, so a file that cannot be read
                                          // leaves the defaults without a message.
                                          if (auto bytes = ReadFileBytes(meta)) {
                                            // With exceptions turned off, broken text comes back
                                            // as a discarded value, which the check below catches
                                            // along with JSON that is not an object.
                                            auto j =
                                                nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
                                            if (j.is_discarded() || !j.is_object()) {
                                              LogError("Sprite: broken meta for " + std::string(path));
                                            } else {
                                              ReadSpriteMeta(j, *s, path);
                                            }
                                          }
                                          // Comes after the meta, so a value of 0 or -32 given
                                          // there ends as 100; SpriteView divides by it to get the
                                          // quad's size.
                                          if (s->pixelsPerUnit <= 0) s->pixelsPerUnit = 100;
                                          return std::static_pointer_cast<void>(s);
                                        }});
}

}  // namespace eng
