#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/result.hpp"

namespace eng {

/// Where the game keeps files of its own.
class Paths {
 public:
  /// Per-user folder for saves, created on demand ($XDG_DATA_HOME/ashblade or
  /// ~/.local/share/ashblade, unless overridden by --data-dir).
  static std::filesystem::path PersistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);
  /// Makes the data folder in use (with its parents) and writes and removes a small file in it;
  /// fails naming the folder when it cannot be made or written. The game calls it before its
  /// first frame, so an unusable folder stops it rather than failing every save.
  static Status PreparePersistentDataPath();
  /// The game's own data folder (the content pack), read-only for the game.
  static std::filesystem::path ApplicationDataPath();
  /// A path from UTF-8 text.
  static std::filesystem::path FromUtf8(std::string_view text);
  static std::string ToUtf8(const std::filesystem::path& path);
  /// A path as messages quote it: `QuoteForMessage` of its UTF-8 text.
  static std::string ForMessage(const std::filesystem::path& path);
};

}  // namespace eng
