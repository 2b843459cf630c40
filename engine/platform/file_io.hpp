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

/// CopyAside, unless the newest copy (`file` + suffix) already holds the same bytes, as when a
/// damaged file is read again before anything replaced it: then that copy's path, logged, and
/// the earlier copies stay where they are.
Result<std::filesystem::path> KeepCopyAside(const std::filesystem::path& file, std::string_view suffix, int keep);

// Save files. Beside a save file `file` the writes below keep two more kinds of file, which are
// not part of its format and which other programs may ignore:
//   file + ".prev"                the previous copy: the file as it was before the last save
//                                 that replaced a file known to be whole;
//   "Digests/" + name + ".sha256" the SHA-256 of the file's bytes, a line as sha256sum writes it
//                                 ("Digests/" + name + ".prev.sha256" for the previous copy).
// A missing digest is normal (an older file, a file another program wrote); deleting one is
// harmless.

/// `file` + ".prev".
std::filesystem::path PreviousCopyPath(const std::filesystem::path& file);
/// The digest file of `file`: its folder + "/Digests/" + its name + ".sha256".
std::filesystem::path DigestPath(const std::filesystem::path& file);

enum class DigestCheck {
  None,     // no digest, or one that cannot be read (logged)
  Matches,  // the bytes are the ones written
  Differs,  // changed since: by another program, or damaged on the disk
};
/// Compares `bytes`, as read from `file`, with the digest kept for it.
DigestCheck CheckDigest(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

/// Replaces `file` with `bytes` as WriteFileAtomic does, then writes its digest the same way.
/// With `keepPrevious` the file on disk becomes the previous copy first, with its digest: a hard
/// link renamed into place (a copy where the file system has no links), so `file` itself is
/// never missing, and a crash at any point leaves the file and the previous copy whole. Without
/// it the old digest is removed before the new file goes in, so a crash between the two writes
/// leaves no digest rather than a stale one. False (logged) when `file` was not replaced; a
/// previous copy or digest that could not be written is logged and does not fail the write.
bool WriteSaveFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, bool keepPrevious);

/// Puts the previous copy of `file` in its place (a rename, so it keeps its time), with its
/// digest. What `file` held is gone afterwards: keep it first. False (logged unless there is no
/// previous copy) when nothing moved.
bool RestorePreviousCopy(const std::filesystem::path& file);

/// RemoveStaleTempFiles for a save folder and its digest folder; how many were removed.
int RemoveStaleSaveTemps(const std::filesystem::path& folder);

}  // namespace eng
