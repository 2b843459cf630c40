#include "tools/common/sprite_file.hpp"

#include "engine/platform/file_io.hpp"

namespace tools {

bool WriteSprite(const std::filesystem::path& root, const std::string& name, const eng::RgbaImage& image,
                 const std::string& meta) {
  auto png = eng::EncodePng(image);
  if (png.empty() || !eng::WriteFileAtomic(root / (name + ".png"), png)) return false;
  return meta.empty() || eng::WriteFileAtomic(root / (name + ".sprite.json"), meta);
}

}  // namespace tools
