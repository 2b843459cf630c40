#pragma once
#include <string>
#include <vector>

#include "engine/assets/type_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

/// Test stage "TestStage": a tile room with the player and a few monsters standing in it, to
/// watch and test the characters before the battle manager exists.

/// One character the test stage spawns: a template under a team object at a position.
struct TestStageSpawn {
  std::string templatePath;  // "Prefabs/Characters/PlayerChar"
  std::string team = "Team1";
  eng::Vec3 position;
};

/// Sets the stage's characters up on its first frame, as the battle manager will: spawns
/// `spawns`, starts the run (equips the treasures of `mujutsuTreasure` and `ninjutsuTreasure`
/// at rank 0, runs PlayerData.init and fills the skill slots), then calls initChar(false, i) on
/// every character under a "Team" object in scene order and registers them in
/// BattleManager::entityList, and sets the camera up (bounds, follow). The player is the
/// character carrying the PlayerController.
class TestStageSetup : public eng::Component {
 public:
  std::vector<TestStageSpawn> spawns;
  /// The stage the level record names: its Scenes row when the table has one ("Level_0" makes
  /// the tutorial's rules apply), else a row of level 1 with the test stage's music.
  std::string sceneName = "TestStage";
  /// Treasure ids equipped in the weapon (mujutsu) and ninjutsu slots; 0 equips none, an id
  /// without a Treasures row is logged and equips none.
  int mujutsuTreasure = 1001;
  int ninjutsuTreasure = 3001;
  /// How many characters the last set-up registered.
  int setUpCount = 0;

  /// Names the stage in the level record, as the scene loader will for real stages: monsters
  /// take their level (1) from its row and the start-up its music.
  void OnCreate() override;
  void OnFirstFrame() override;
  /// The set-up itself; tests call it again after placing characters of their own.
  void SetUp();
};

/// {"template": "Prefabs/Characters/PlayerChar", "team": "Team1", "position": [x, y]}.
template <>
struct eng::FieldCodec<TestStageSpawn> {
  static bool Read(const Json& j, TestStageSpawn& out, FieldLoadContext& ctx);
};
