#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace eng {

/// Replaces `file` atomically: writes a temporary file beside it, flushes it to disk and
/// renames it over the old one, so a crash leaves either the old or the new file whole.
/// Creates missing folders. False (logged) on any failure; the old file is then untouched.
bool WriteFileAtomic(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view text);

}  // namespace eng
