#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/async_operation.hpp"

namespace eng {

/// A text asset: a file's whole contents. `name` is the file name without extension.
struct TextAsset {
  std::string name;
  std::string text;
};

/// Raw bytes of a file (".data", ".bytes").
struct BinaryAsset {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

/// How one asset type is read from disk. Each type registers once (see AssetLoader<T>).
struct AssetTypeInfo {
  std::vector<std::string> extensions;  // tried in order when the path has none
  std::function<std::shared_ptr<void>(const std::filesystem::path& file, std::string_view path)> load;
};

/// The resource store. Paths are relative to the content roots, with '/' separators and without
/// extension ("Config/Char/EnemyData"). Loaded assets are cached by type and path for the run.
/// A missing or unreadable resource is null; the caller logs it.
class Assets {
 public:
  /// Content roots searched in order (built content first, then the source pack).
  static void SetRoots(std::vector<std::filesystem::path> roots);
  static const std::vector<std::filesystem::path>& Roots();

  /// The file a resource path names, trying the type's extensions; none when missing or unsafe.
  static std::optional<std::filesystem::path> Resolve(std::string_view path, std::span<const std::string> extensions);

  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
  }

  /// Loads on a later frame (the async pump); progress rises to 1 when done.
  template <class T>
  static std::shared_ptr<AsyncLoad<T>> LoadAsync(std::string_view path) {
    auto op = std::make_shared<AsyncLoad<T>>();
    std::string p(path);
    QueueAsync(op, [op, p] {
      op->asset = Load<T>(p);
      op->Finish();
    });
    return op;
  }

  /// Registers how to read T. Called once per asset type at start-up (static registration).
  static void RegisterType(std::type_index type, AssetTypeInfo info);

  /// Drops every cached asset (tests; a scene change keeps them).
  static void ClearCache();

  /// Runs queued async loads; called by the main loop once a frame.
  static void PumpAsync();

 private:
  static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
  static void QueueAsync(std::shared_ptr<AsyncOperation> op, std::function<void()> work);
};

/// Reads a whole file; none when missing or larger than 2^31-1 bytes.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file);

}  // namespace eng
