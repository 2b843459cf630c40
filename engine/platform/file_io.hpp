#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/result.hpp"

namespace eng {

/// Replaces `file` atomically: writes a temporary file beside it (`file` + ".tmp" + pid + "_" + n),
/// flushes it to disk, renames it over the old one and flushes the folder, so a crash or a power
/// cut leaves either the old or the new file whole. Creates missing folders. False (logged) on
/// any failure; the old file is then untouched. A process killed mid-write leaves its temporary
/// file behind: RemoveStaleTempFiles clears those.
bool WriteFileAtomic(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view text);

/// True when `fileName` (a name without folders) is a temporary file of WriteFileAtomic; its
/// writer's process id goes to `pid` when given.
bool IsAtomicWriteTemp(std::string_view fileName, long* pid = nullptr);

/// Removes the temporary files that writes of processes no longer running left in `folder`
/// (not its subfolders), logging each; those of running processes, this one included, may be
/// mid-write and stay. Returns how many were removed. A missing folder has none.
int RemoveStaleTempFiles(const std::filesystem::path& folder);

/// Keeps a copy of `file` before something writes over it, never over an earlier copy: the
/// newest copy is `file` + suffix, earlier ones move on to suffix + ".1", suffix + ".2", and
/// only the newest `keep` (at least 1) are kept. Logged. Returns the path of the new copy; fails
/// (logged, nothing moved) when `file` cannot be read.
Result<std::filesystem::path> CopyAside(const std::filesystem::path& file, std::string_view suffix, int keep);

}  // namespace eng
