#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.hpp"

/// Whole-file helpers of the save files, the screenshot tool and the skill timeline editor.
/// Every write replaces its file atomically (a temporary file, flushed, renamed over the old
/// one), so an interrupted write leaves the old file or the new one whole.
class FileTools {
 public:
  /// The largest file ReadFile reads; a save file is far smaller.
  static constexpr std::uintmax_t kMaxReadBytes = 64u << 20;

  /// Creates the folder `path` when missing, logs path + "/" + name and writes `info` as that
  /// file. An existing file is replaced when `isDelete`, and left as it is (nothing written,
  /// false) otherwise. False (logged) when the write fails; the old file then stays.
  static bool CreateFile(const std::filesystem::path& path, const std::string& name, std::span<const std::uint8_t> info,
                         bool isDelete);
  /// The same for a full file path; its parent folder is the folder. Logs the path after writing.
  static bool CreateFile(const std::filesystem::path& fullPath, std::span<const std::uint8_t> info, bool isDelete);
  /// Writes `str` as path + "/" + name, replacing what is there; the full path, or "" (logged)
  /// when the write failed.
  static std::string OutText(const std::filesystem::path& path, const std::string& name,
                             std::span<const std::uint8_t> str);
  /// Copies a file over `newPath` (atomically, making its folder); false (logged) when it cannot.
  static bool CopyTo(const std::filesystem::path& oldPath, const std::filesystem::path& newPath);
  /// The whole content of path + "/" + name (of `path` alone when `name` is empty): no value
  /// when there is no such file; an error for a folder in its place, a file above
  /// kMaxReadBytes or a failed read.
  static eng::Result<std::optional<std::vector<std::uint8_t>>> ReadFile(const std::filesystem::path& path,
                                                                        const std::string& name);
};
