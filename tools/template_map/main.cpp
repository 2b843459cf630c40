// Writes the packaged template-name map "library.data": an MS-NRBF Dictionary<string,string>
// from each template's lower-case name to its resource path, for every template under
// assets/Prefabs. Two templates with one name are an error, since the game could reach only one.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"
#include "engine/serial/dotnet_collections.hpp"
#include "engine/serial/nrbf_schema.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: template-map ASSETS_DIR OUT_FILE\n");
    return 2;
  }
  namespace fs = std::filesystem;
  fs::path assets(argv[1]);
  fs::path prefabs = assets / "Prefabs";
  std::map<std::string, std::string> byName;  // sorted, so the file is the same on every build
  bool ok = true;
  std::error_code ec;
  if (fs::is_directory(prefabs, ec)) {
    for (auto& entry : fs::recursive_directory_iterator(prefabs, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      fs::path rel = fs::relative(entry.path(), assets);
      rel.replace_extension();
      std::string path = eng::Paths::ToUtf8(rel.generic_u8string());
      std::string name = eng::Paths::ToUtf8(entry.path().stem());
      std::string key = name;
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      auto [it, inserted] = byName.emplace(key, path);
      if (!inserted) {
        std::fprintf(stderr, "template-map: \"%s\" and \"%s\" share the name \"%s\"\n", it->second.c_str(),
                     path.c_str(), key.c_str());
        ok = false;
      }
    }
  }
  if (!ok) return 1;
  auto map = std::make_shared<eng::Dictionary<std::string, std::string>>();
  for (auto& [k, v] : byName) map->Add(k, v);
  auto bytes = eng::nrbf::Serialize(map);
  if (!bytes) {
    std::fprintf(stderr, "template-map: %s\n", bytes.Error().c_str());
    return 1;
  }
  if (!eng::WriteFileAtomic(fs::path(argv[2]), bytes.Value())) return 1;
  std::printf("template-map: %zu templates\n", byName.size());
  return 0;
}
