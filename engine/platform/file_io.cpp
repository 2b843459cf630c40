#include "engine/platform/file_io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"

namespace eng {

bool WriteFileAtomic(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  const std::string tempName = Paths::ToUtf8(temp);
  int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("WriteFileAtomic: cannot create " + tempName);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      std::filesystem::remove(temp, ec);
      LogError("WriteFileAtomic: write failed for " + Paths::ToUtf8(file));
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    std::filesystem::remove(temp, ec);
    LogError("WriteFileAtomic: flush failed for " + Paths::ToUtf8(file));
    return false;
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    LogError("WriteFileAtomic: rename failed for " + Paths::ToUtf8(file));
    return false;
  }
  return true;
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view text) {
  return WriteFileAtomic(
      file, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace eng
