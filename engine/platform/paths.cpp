#include "engine/platform/paths.hpp"

#include <cstdlib>

#include "engine/core/log.hpp"

namespace eng {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path p;
  return p;
}

}  // namespace

std::filesystem::path Paths::FromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string Paths::ToUtf8(const std::filesystem::path& path) {
  auto u8 = path.u8string();
  return std::string(reinterpret_cast<const char*>(u8.data()), u8.size());
}

void Paths::SetPersistentDataPath(std::filesystem::path path) { Override() = std::move(path); }

std::filesystem::path Paths::PersistentDataPath() {
  std::filesystem::path p = Override();
  if (p.empty()) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
      p = std::filesystem::path(xdg) / "ashblade";
    else if (const char* home = std::getenv("HOME"); home && *home)
      p = std::filesystem::path(home) / ".local/share/ashblade";
    else
      p = std::filesystem::temp_directory_path() / "ashblade";
  }
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  if (ec) LogError("Paths: cannot create " + ToUtf8(p) + ": " + ec.message());
  return p;
}

std::filesystem::path Paths::ApplicationDataPath() { return std::filesystem::path(ASHBLADE_ASSETS_DIR); }

}  // namespace eng
