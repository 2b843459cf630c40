/*
 * Works out which folder the game saves into and converts paths to and from UTF-8. DataFolder
 * makes the choice afresh on each call, so an override counts from the next call on.
 * PersistentDataPath and PreparePersistentDataPath both create that folder: the first logs a
 * failure and returns the path regardless, while the second also tries a probe file and hands the
 * failure back to its caller.
 */
#include "engine/platform/paths.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/core/text_format.hpp"

namespace eng {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path p;
  return p;
}

// The folder in use: the override, else the per-user one (not created here).
std::filesystem::path DataFolder() {
  if (!Override().empty()) return Override();
  // A variable set to nothing counts as unset, so the search moves on to HOME and then to the
  // temporary folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ashblade";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/ashblade";
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec) / "ashblade";
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

// A path built from char8_t text is read as UTF-8 whatever narrow encoding the platform uses.
std::filesystem::path Paths::FromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string Paths::ToUtf8(const std::filesystem::path& path) {
  auto u8 = path.u8string();
  return std::string(reinterpret_cast<const char*>(u8.data()), u8.size());
}

std::string Paths::ForMessage(const std::filesystem::path& path) { return QuoteForMessage(ToUtf8(path)); }

// An empty path removes the override, because DataFolder tests for emptiness.
void Paths::SetPersistentDataPath(std::filesystem::path path) { Override() = std::move(path); }

std::filesystem::path Paths::PersistentDataPath() {
  std::filesystem::path p = DataFolder();
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  if (ec) LogError("Paths: cannot create " + ForMessage(p) + ": " + ec.message());
  return p;
}

Status Paths::PreparePersistentDataPath() {
  const std::filesystem::path folder = DataFolder();
  const std::string name = ForMessage(folder);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Fail("the data folder " + name + " cannot be made: " + ec.message());
  // A folder can exist and still refuse files (read-only, or another user's); only a write shows.
  if (!std::filesystem::is_directory(folder, ec)) return Fail("the data folder " + name + " is not a folder");
  // The process id keeps two running copies from removing each other's probe.
  const std::string probe = ToUtf8(folder / (".write-probe-" + std::to_string(::getpid())));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Fail("the data folder " + name + " cannot be written: " + ErrnoText(errno));
  const bool written = ::write(fd, "ok", 2) == 2;
  // Each errno is saved at once, since the close and unlink that follow may overwrite it.
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  const int closeError = errno;
  // Removed before the results are checked, so a failed write does not leave the probe behind.
  const bool removed = ::unlink(probe.c_str()) == 0;
  if (!written || !closed)
    return Fail("the data folder " + name + " cannot be written: " + ErrnoText(written ? closeError : writeError));
  if (!removed) return Fail("the data folder " + name + " does not let files be removed: " + ErrnoText(errno));
  return Succeeded();
}

std::filesystem::path Paths::ApplicationDataPath() { return std::filesystem::path(ASHBLADE_ASSETS_DIR); }

}  // namespace eng
