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
/// `spawns`, then calls initChar(false, i) on every character under a "Team" object in scene
/// order, registers them in BattleManager::entityList and points the player controller at
/// the first character whose object name starts with `playerName`.
class TestStageSetup : public eng::Component {
 public:
  std::vector<TestStageSpawn> spawns;
  std::string playerName = "PlayerChar";
  /// How many characters the last set-up registered.
  int setUpCount = 0;

  void OnFirstFrame() override;
  /// The set-up itself; tests call it again after placing characters of their own.
  void SetUp();
};

/// {"template": "Prefabs/Characters/PlayerChar", "team": "Team1", "position": [x, y]}.
template <>
struct eng::FieldCodec<TestStageSpawn> {
  static bool Read(const Json& j, TestStageSpawn& out, FieldLoadContext& ctx);
};
