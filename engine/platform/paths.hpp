#pragma once
#include <filesystem>
#include <string>

namespace eng {

/// Where the game keeps files of its own.
class Paths {
 public:
  /// Per-user folder for saves, created on demand ($XDG_DATA_HOME/ashblade or
  /// ~/.local/share/ashblade, unless overridden by --data-dir).
  static std::filesystem::path PersistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);
  /// The game's own data folder (the content pack), read-only for the game.
  static std::filesystem::path ApplicationDataPath();
  /// A path from UTF-8 text.
  static std::filesystem::path FromUtf8(std::string_view text);
  static std::string ToUtf8(const std::filesystem::path& path);
};

}  // namespace eng
