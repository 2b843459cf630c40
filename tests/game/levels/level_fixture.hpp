#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "game/levels/level_manager.hpp"
#include "tests/support/game_world.hpp"

/// Reaches the driver's single attempt, so tests can check one attempt's outcome.
struct LevelGeneratorAccess {
  /// 0 accepted, 1 rejected by the layout rules, 2 by the closure test, 3 by placement.
  static int Attempt();
  /// The frontier index the growth loop expands next.
  static int Best();
  /// 0 clear, 1 overlapping, 2 unmeasurable: the overlap test over the rooms under "Terrain".
  static int Overlap();
};

namespace level_test {

/// A headless world with the small fixture catalogue "Tile_Fix" (rooms 12 by 8 cells, one
/// opening per side: 3 high at rows 1 to 3, 4 wide at columns 4 to 7), its `Levels` and `Scenes`
/// rows, the scene objects "Terrain" and "BattleObjects/Characters/Team2", and the generator in
/// authoring mode.
class LevelWorld : public testing_support::GameWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Makes `name` the current scene (its row must exist).
  void UseScene(const std::string& name);
  /// A scene row for the rules, copied from `name` and changed by `edit`.
  template <class F>
  void EditScene(const std::string& name, F edit) {
    UseScene(name);
    auto row = std::make_shared<CFGName::Scenes>(*LevelManager::scene);
    edit(*row);
    LevelManager::scene = row;
    LevelManager::maxL = row->maxCount;
  }
  /// The fixture room record named `name`, fresh from the catalogue, with the generator's tile
  /// list set to the whole catalogue.
  std::shared_ptr<LevelTileData> Room(const std::string& name);
  /// A placed link of room `name` at `pos`.
  LevelManager::LinkPtr Link(const std::string& name, POINT pos);

  eng::SceneObject* terrain = nullptr;
  eng::SceneObject* team2 = nullptr;
};

/// Files every template under `root`/`sub` in the template-name map, as the packaged map would.
void MapTemplates(const std::string& root, const std::string& sub);

/// Every link reachable from `start`, start first.
std::vector<LevelManager::LinkPtr> Reachable(const LevelManager::LinkPtr& start);

}  // namespace level_test
