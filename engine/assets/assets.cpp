/*
 * Finds files under the content roots, turns them into typed assets and keeps the results. Load<T>
 * goes to LoadErased, which looks in the cache, then has Resolve pick a file and hands it to the
 * loader registered for T. An async load is a queued closure that takes the same path when
 * PumpAsync runs it. Roots, loaders, cache and queue share one Store that has no lock, so calls
 * must stay on one thread.
 */
#include "engine/assets/assets.hpp"

#include <deque>
#include <fstream>
#include <map>
#include <unordered_map>

#include "engine/assets/resource_path.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/log.hpp"

namespace eng {
namespace {

struct Store {
  std::vector<std::filesystem::path> roots;
  std::unordered_map<std::type_index, AssetTypeInfo> types;
  // By type, then path. Looked up by the caller's text as it stands: sounds and effects are
  // loaded by name every time they play. A path no root holds is kept as null, so a missing
  // sound costs no file-system search the next time.
  std::unordered_map<std::type_index, std::map<std::string, std::shared_ptr<void>, std::less<>>> cache;
  std::deque<std::pair<std::shared_ptr<AsyncOperation>, std::function<void()>>> pending;
};

Store& S() {
  static Store s;
  return s;
}

// Going through char8_t makes the path read the bytes as UTF-8 on every platform; a plain char
// string would be taken in the system's own encoding on Windows.
std::filesystem::path FromUtf8(std::string_view s) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(s.data()), s.size()));
}

std::shared_ptr<void> LoadText(const std::filesystem::path& file, std::string_view path) {
  auto bytes = ReadFileBytes(file);
  if (!bytes) return nullptr;
  auto asset = std::make_shared<TextAsset>();
  asset->name = ResourceName(path);
  asset->text.assign(bytes->begin(), bytes->end());
  return asset;
}

std::shared_ptr<void> LoadBinary(const std::filesystem::path& file, std::string_view path) {
  auto bytes = ReadFileBytes(file);
  if (!bytes) return nullptr;
  auto asset = std::make_shared<BinaryAsset>();
  asset->name = ResourceName(path);
  asset->bytes = std::move(*bytes);
  return asset;
}

// Constructed once, by the first LoadErased call. The constructor may register loaders but must
// not load anything, since that would re-enter the static while it is still being initialized.
struct BuiltinTypes {
  BuiltinTypes() {
    Assets::RegisterType(typeid(TextAsset), {{".json", ".txt"}, LoadText});
    Assets::RegisterType(typeid(BinaryAsset), {{".data", ".bytes"}, LoadBinary});
    RegisterTemplateAssetType();
  }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size > 0x7fffffffull) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and gives an empty vector, not nullopt. A file that shrank after
  // its size was taken fails here.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return std::nullopt;
  return bytes;
}

void Assets::SetRoots(std::vector<std::filesystem::path> roots) {
  S().roots = std::move(roots);
  // Cached entries, the null ones for missing paths included, were resolved against the old roots.
  S().cache.clear();
}

const std::vector<std::filesystem::path>& Assets::Roots() {
  if (S().roots.empty()) S().roots = {ASHBLADE_CONTENT_DIR, ASHBLADE_ASSETS_DIR};
  return S().roots;
}

// Tries every extension in one root before moving to the next, so an earlier root wins whatever
// the extension. Extensions are appended, not replaced: with {".json", ".txt"}, "a.txt" is tried
// as "a.txt.json", "a.txt.txt" and then "a.txt" itself.
std::optional<std::filesystem::path> Assets::Resolve(std::string_view path, std::span<const std::string> extensions) {
  if (!IsSafeResourcePath(path)) return std::nullopt;
  std::filesystem::path rel = FromUtf8(path);
  std::error_code ec;
  for (const auto& root : Roots()) {
    for (const auto& ext : extensions) {
      std::filesystem::path candidate = root / rel;
      candidate += FromUtf8(ext);
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    std::filesystem::path exact = root / rel;
    if (rel.has_extension() && std::filesystem::is_regular_file(exact, ec)) return exact;
  }
  return std::nullopt;
}

void Assets::RegisterType(std::type_index type, AssetTypeInfo info) { S().types[type] = std::move(info); }

std::shared_ptr<void> Assets::LoadErased(std::type_index type, std::string_view path) {
  static BuiltinTypes builtins;
  auto& byPath = S().cache[type];
  auto cached = byPath.find(path);
  if (cached != byPath.end()) return cached->second;
  auto info = S().types.find(type);
  if (info == S().types.end()) {
    // Nothing is cached for the path here, so the same load works once a loader has been
    // registered.
    LogError("Assets: no loader registered for type " + std::string(type.name()));
    return nullptr;
  }
  auto file = Resolve(path, info->second.extensions);
  if (!file) {
    byPath.emplace(std::string(path), nullptr);
    return nullptr;
  }
  auto asset = info->second.load(*file, path);
  // Just a successful load is kept: a file that exists but cannot be read or parsed is tried again
  // next time.
  if (asset) byPath.emplace(std::string(path), asset);
  return asset;
}

void Assets::ClearCache() { S().cache.clear(); }

void Assets::QueueAsync(std::shared_ptr<AsyncOperation> op, std::function<void()> work) {
  S().pending.emplace_back(std::move(op), std::move(work));
}

void Assets::PumpAsync() {
  // Work queued while pumping waits for the next frame, like any other async load.
  // Nothing queued is the usual frame; moving a deque out allocates a new one behind it.
  if (S().pending.empty()) return;
  auto batch = std::move(S().pending);
  // A moved-from deque has unspecified contents, so it is emptied before the work below can queue
  // more.
  S().pending.clear();
  for (auto& [op, work] : batch) work();
}

}  // namespace eng
