/*
 * Builds the headless world the level tests run in and takes it down again. SetUp files templates
 * by name, puts the fixture folder at the front of the asset roots, creates the scene objects and
 * selects a first scene. Tests then get room records from a list loaded on first use, wrap them in
 * links, and walk a linked stage with Reachable. Most of this lives in statics of LevelManager,
 * LevelSaveData, ObjectPool and Configs, so TearDown has to clear it for the next test.
 */
#include "tests/game/levels/level_fixture.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_set>

#include "engine/assets/assets.hpp"
#include "game/config/configs.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/level_catalogues.hpp"
#include "game/levels/level_rows.hpp"
#include "game/levels/level_save_data.hpp"

int LevelGeneratorAccess::Attempt() { return static_cast<int>(LevelManager::Attempt()); }

namespace level_test {
void MapTemplates(const std::string& rootText, const std::string& sub) {
  const std::filesystem::path root(rootText);
  std::error_code ec;
  // With the error code passed in, a missing folder gives an empty walk instead of an exception.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / sub, ec)) {
    if (entry.path().extension() != ".json") continue;
    std::filesystem::path rel = std::filesystem::relative(entry.path(), root);
    rel.replace_extension();
    std::string key = entry.path().stem().string();
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    // The first template filed under a name wins, so SetUp's call for the fixture folder takes
    // precedence over the shipped characters. "Prefabs/A/Foo.json" is filed as "foo" with the
    // value "Prefabs/A/Foo".
    if (!ObjectPool::nameDic.ContainsKey(key)) ObjectPool::nameDic.Add(key, rel.generic_string());
  }
}

void LevelWorld::SetUp() {
  GameWorld::SetUp();
  auto roots = eng::Assets::Roots();
  roots.insert(roots.begin(), ASHBLADE_LEVEL_GEN_FIXTURES);
  eng::Assets::SetRoots(roots);
  Configs::Clear();
  MapTemplates(ASHBLADE_LEVEL_GEN_FIXTURES, "Prefabs");
  MapTemplates(ASHBLADE_ASSETS_DIR, "Prefabs/Characters");
  terrain = eng::SceneObject::Create("Terrain");
  eng::SceneObject* battle = eng::SceneObject::Create("BattleObjects");
  team2 = eng::SceneObject::Create("Team2", eng::SceneObject::Create("Characters", battle));
  LevelManager::authoring = true;
  UseScene("Fix_Straight");
}

void LevelWorld::TearDown() {
  LevelManager::ResetForTests();
  ObjectPool::nameDic.Clear();
  GameWorld::TearDown();
  Configs::Clear();
}

void LevelWorld::UseScene(const std::string& name) {
  LevelSaveData::body->nowScenenName = name;
  LevelSaveData::body->sceneData = Configs::scenes.Item(name);
  LevelManager::scene = LevelSaveData::body->sceneData;
  // Stops here on an unknown name, before the row is dereferenced for maxL.
  ASSERT_NE(LevelManager::scene, nullptr) << name;
  LevelManager::maxL = LevelManager::scene->maxCount;
}

std::shared_ptr<LevelTileData> LevelWorld::Room(const std::string& name) {
  if (LevelManager::tileList.empty()) {
    LevelManager::tileList = level_catalogues::Rooms("Tile_Fix");
    level_rows::Remember(LevelManager::tileList);
  }
  for (const auto& room : LevelManager::tileList)
    if (room->name == name) return room;
  ADD_FAILURE() << "no fixture room " << name;
  return nullptr;
}

LevelManager::LinkPtr LevelWorld::Link(const std::string& name, POINT pos) {
  auto link = std::make_shared<LevelLinkData>();
  link->tileData = Room(name);
  link->pos = pos;
  link->locaPos = std::make_shared<MyVector3>();
  link->diff = std::make_shared<MyVector3>();
  return link;
}

std::vector<LevelManager::LinkPtr> Reachable(const LevelManager::LinkPtr& start) {
  std::vector<LevelManager::LinkPtr> out;
  std::unordered_set<const LevelLinkData*> seen;
  std::vector<LevelManager::LinkPtr> stack{start};
  while (!stack.empty()) {
    auto link = stack.back();
    stack.pop_back();
    // Links point both ways, so without the seen set a parent and its child would push each other
    // for ever.
    if (!link || !seen.insert(link.get()).second) continue;
    out.push_back(link);
    // The stack pops the last side pushed first, so the front branch is followed before the
    // others.
    for (const LevelLinkData::Ref* side : {&link->down, &link->top, &link->back, &link->front})
      if (auto next = side->get()) stack.push_back(next);
  }
  return out;
}

}  // namespace level_test
