/*
 * Overlays a one-file content root holding a generated talent table, then marks those talents as
 * bought in the live save body. The steps run in order: write the JSON, put its folder first among
 * the asset roots, drop the cached assets and configs, then fill the dictionary. A flag shared by
 * the two functions records that cached test data is in use.
 */
#include "tests/support/talents.hpp"

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/platform/paths.hpp"
#include "game/config/configs.hpp"
#include "game/treasures/talent_tree_save_data.hpp"

namespace testing_support {

namespace {
bool overlaid = false;
}

void SetTalents(const std::map<int, float>& values) {
  const std::filesystem::path root = eng::Paths::PersistentDataPath() / "talent-content";
  std::filesystem::create_directories(root / "Config");
  std::string json = "{";
  for (const auto& [id, v] : values) {
    // Only the opening brace is present before the first row, so a size above 1 means a comma is
    // due.
    if (json.size() > 1) json += ",";
    const std::string value = std::to_string(v);
    json += "\"" + std::to_string(id) + "\":{\"id\":" + std::to_string(id) +
            ",\"nameID\":0,\"nameStr\":\"\",\"icon\":\"\",\"type\":0,\"unLock\":0,\"preconditions\":[\"\"],"
            "\"maxLv\":1,\"cost\":0,\"plusCost\":0,\"sumCost\":0,\"describeID\":0,\"describeStr\":\"\","
            "\"typeA\":[\"\"],\"typeB\":[\"\"],\"typeC\":[\"\"],\"typeD\":[\"\"],\"ar_paraA\":[" +
            value + "],\"ar_paraB\":[" + value +
            "],\"paraC\":[\"\"],\"paraD\":[\"\"],\"showA\":0,\"showB\":0,\"showC\":0,\"showD\":0}";
  }
  json += "}";
  std::ofstream(root / "Config" / "TalentTree.json", std::ios::binary | std::ios::trunc) << json;
  auto roots = eng::Assets::Roots();
  // Repeated calls find the folder already in front and don't insert it twice.
  if (roots.empty() || roots.front() != root) {
    roots.insert(roots.begin(), root);
    eng::Assets::SetRoots(roots);
  }
  eng::Assets::ClearCache();
  Configs::Clear();
  overlaid = true;
  TalentTreeSaveData::body->talentDic.Clear();
  for (const auto& [id, v] : values) TalentTreeSaveData::body->talentDic.Set(id, 1);
}

void ClearTalents() {
  // Without a prior SetTalents there is nothing to drop, so the configs stay loaded.
  if (!overlaid) return;
  overlaid = false;
  Configs::Clear();
}

}  // namespace testing_support
