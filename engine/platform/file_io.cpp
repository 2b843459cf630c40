#include "engine/platform/file_io.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"

namespace eng {
namespace {

namespace fs = std::filesystem;

// The name a write of this process uses for its temporary file; never the same twice.
fs::path TempNameFor(const fs::path& file) {
  static std::atomic<unsigned> counter{0};
  fs::path temp = file;
  temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  return temp;
}

// Writes `bytes` to a fresh temporary file beside `file` and flushes it to disk. Logged on
// failure, which leaves no temporary file.
Result<fs::path> WriteTemp(const fs::path& file, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  const fs::path temp = TempNameFor(file);
  const std::string tempName = Paths::ToUtf8(temp);
  const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("WriteFileAtomic: cannot create " + Paths::ForMessage(temp));
    return Fail("cannot create " + Paths::ForMessage(temp));
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      fs::remove(temp, ec);
      LogError("WriteFileAtomic: write failed for " + Paths::ForMessage(file));
      return Fail("write failed");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    fs::remove(temp, ec);
    LogError("WriteFileAtomic: flush failed for " + Paths::ForMessage(file));
    return Fail("flush failed");
  }
  return temp;
}

// Flushes the folder's entries, so that a rename in it survives a power cut.
void SyncFolder(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(Paths::ToUtf8(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int error = fd < 0 ? errno : 0;
  if (fd >= 0) {
    if (::fsync(fd) != 0) error = errno;
    ::close(fd);
  }
  // Some file systems cannot flush a folder (EINVAL); there is nothing more to do on them.
  if (error != 0 && error != EINVAL)
    LogError("WriteFileAtomic: cannot flush the folder " + Paths::ForMessage(folder) + "; " + Paths::ForMessage(file) +
             " is written but may not survive a power cut");
}

// Renames the temporary file over `file` and flushes the folder; removes the temporary file
// when the rename fails.
bool Commit(const fs::path& temp, const fs::path& file) {
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    LogError("WriteFileAtomic: rename failed for " + Paths::ForMessage(file));
    return false;
  }
  SyncFolder(file);
  return true;
}

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsProcessRunning(long pid) {
  if (pid <= 0) return false;
  // Signal 0 only asks whether the process exists; EPERM means it does, under another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  auto temp = WriteTemp(file, bytes);
  return temp && Commit(temp.Value(), file);
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view text) {
  return WriteFileAtomic(
      file, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool IsAtomicWriteTemp(std::string_view fileName, long* pid) {
  const std::size_t at = fileName.rfind(".tmp");
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view tail = fileName.substr(at + 4);
  const std::size_t underscore = tail.find('_');
  if (underscore == std::string_view::npos) return false;
  const std::string_view pidText = tail.substr(0, underscore);
  if (!IsDigits(pidText) || !IsDigits(tail.substr(underscore + 1))) return false;
  long value = 0;
  if (std::from_chars(pidText.data(), pidText.data() + pidText.size(), value).ec != std::errc()) return false;
  if (pid) *pid = value;
  return true;
}

int RemoveStaleTempFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    long pid = 0;
    if (!it->is_regular_file(ec) || !IsAtomicWriteTemp(Paths::ToUtf8(it->path().filename()), &pid)) continue;
    if (pid == static_cast<long>(::getpid()) || IsProcessRunning(pid)) continue;
    stale.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& path : stale) {
    if (fs::remove(path, ec)) {
      ++removed;
      Log("WriteFileAtomic: removed " + Paths::ForMessage(path) + ", left by a write that did not finish");
    } else if (ec) {
      LogError("WriteFileAtomic: cannot remove " + Paths::ForMessage(path) + " (" + ec.message() + ")");
    }
  }
  return removed;
}

Result<std::filesystem::path> CopyAside(const std::filesystem::path& file, std::string_view suffix, int keep) {
  if (keep < 1) keep = 1;
  const std::string where = Paths::ForMessage(file);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    LogError("CopyAside: cannot read " + where);
    return Fail("cannot read " + where);
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto copyName = [&](int k) {
    fs::path p = file;
    p += std::string(suffix);
    if (k > 0) p += "." + std::to_string(k);
    return p;
  };
  // The bytes are on disk under a temporary name before any earlier copy moves, so a failure
  // here loses nothing.
  auto temp = WriteTemp(copyName(0), bytes);
  if (!temp) {
    LogError("CopyAside: cannot keep a copy of " + where);
    return Fail(temp.Error());
  }
  std::error_code ec;
  // The oldest copy goes when every name before it is taken too.
  if (fs::exists(copyName(keep - 1), ec) && (keep == 1 || fs::exists(copyName(keep - 2), ec)))
    Log("CopyAside: removed the oldest copy " + Paths::ForMessage(copyName(keep - 1)));
  for (int k = keep - 1; k >= 1; --k) {
    if (!fs::exists(copyName(k - 1), ec)) continue;
    fs::rename(copyName(k - 1), copyName(k), ec);
    if (ec) {
      fs::remove(temp.Value(), ec);
      LogError("CopyAside: cannot move " + Paths::ForMessage(copyName(k - 1)) + " on to " +
               Paths::ForMessage(copyName(k)));
      return Fail("cannot move the earlier copies");
    }
  }
  if (!Commit(temp.Value(), copyName(0))) return Fail("cannot keep a copy of " + where);
  Log("CopyAside: kept a copy of " + where + " as " + Paths::ForMessage(copyName(0)));
  return copyName(0);
}

}  // namespace eng
