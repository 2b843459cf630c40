/*
 * Writes, copies and reads whole files as bytes. Writes go through one atomic helper and show
 * failure in their return value. Reads tell apart bytes, an empty optional for a file that is not
 * found, and an error for one that cannot be read; copying treats both of the latter as failure.
 */
#include "game/framework/file_tools.hpp"

#include <fstream>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"

namespace fs = std::filesystem;

bool FileTools::CreateFile(const fs::path& path, const std::string& name, std::span<const std::uint8_t> info,
                           bool isDelete) {
  const fs::path file = path / name;
  eng::Log(eng::Paths::ForMessage(file));
  std::error_code ec;
  fs::create_directories(path, ec);
  // False can mean either that an existing file was kept or that the write failed.
  if (!isDelete && fs::exists(file, ec)) return false;
  return eng::WriteFileAtomic(file, info);
}

bool FileTools::CreateFile(const fs::path& fullPath, std::span<const std::uint8_t> info, bool isDelete) {
  std::error_code ec;
  fs::create_directories(fullPath.parent_path(), ec);
  if (!isDelete && fs::exists(fullPath, ec)) return false;
  const bool ok = eng::WriteFileAtomic(fullPath, info);
  eng::Log(eng::Paths::ForMessage(fullPath));
  return ok;
}

// Returns the written file's path, or an empty string on failure. Unlike CreateFile, it does not
// create the folder first.
std::string FileTools::OutText(const fs::path& path, const std::string& name, std::span<const std::uint8_t> str) {
  const fs::path file = path / name;
  return eng::WriteFileAtomic(file, str) ? eng::Paths::ToUtf8(file) : std::string();
}

bool FileTools::CopyTo(const fs::path& oldPath, const fs::path& newPath) {
  // Read whole and written atomically, so an interrupted copy never leaves half a file.
  auto read = ReadFile(oldPath, "");
  if (!read || !read.Value()) {
    eng::LogError("FileTools: cannot copy " + eng::Paths::ForMessage(oldPath) + " to " +
                  eng::Paths::ForMessage(newPath) + " (" + (read ? std::string("no such file") : read.Error()) + ")");
    return false;
  }
  return eng::WriteFileAtomic(newPath, *read.Value());
}

eng::Result<std::optional<std::vector<std::uint8_t>>> FileTools::ReadFile(const fs::path& path,
                                                                          const std::string& name) {
  // An empty name means the path is already complete; joining it would add a trailing separator.
  const fs::path file = name.empty() ? path : path / name;
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (ec || !fs::exists(status)) return std::optional<std::vector<std::uint8_t>>();
  if (!fs::is_regular_file(status)) return eng::Fail(eng::Paths::ForMessage(file) + " is not a file");
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return eng::Fail(eng::Paths::ForMessage(file) + ": " + ec.message());
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxReadBytes)
    return eng::Fail(eng::Paths::ForMessage(file) + ": " + std::to_string(size) + " bytes is too large");
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and yields an empty vector, which differs from the empty optional
  // of a missing file. Getting fewer bytes than the measured size counts as a failure.
  if (!in || (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))))
    return eng::Fail(eng::Paths::ForMessage(file) + ": the read failed");
  return std::optional<std::vector<std::uint8_t>>(std::move(bytes));
}
