#pragma once
#include <vector>

#include "engine/core/component.hpp"

/// Test stage "TestStage": a tile room with the player and a few monsters standing in it, to
/// watch and test the characters. The battle manager places, sets up and registers them; this
/// component only equips the stage's treasures once the run is set up.

/// Equips the treasures of `mujutsuTreasure` and `ninjutsuTreasure` at rank 0 once the battle
/// manager has set the run up (the run set-up starts with no treasure), then starts the player's
/// run data again over them and sets a registered player up again. A stage continued from a
/// slot keeps its saved run instead.
class TestStageSetup : public eng::Component {
 public:
  /// Treasure ids equipped in the weapon (mujutsu) and ninjutsu slots; 0 equips none, an id
  /// without a Treasures row is logged and equips none.
  int mujutsuTreasure = 1001;
  int ninjutsuTreasure = 3001;
  /// Hit actions the equipped weapon carries besides its own, each at rank 0 (a demo of their
  /// effects); ids without a HitAction row are logged and left out.
  std::vector<int> hitActions;
  /// Attributes the equipped weapon adds besides its own rolls: `attrIds[i]` by `attrValues[i]`
  /// (a demo's luck, say). Ids past the end of the values add nothing.
  std::vector<int> attrIds;
  std::vector<float> attrValues;
  /// NP the player starts with (capped at the gauge), so a demo can cast at once.
  float startNP = 0;
  /// Demon blood the run starts with (capped at the full gauge), so a lesson can free a frozen
  /// monster at once.
  float startDemonBlod = 0;
  /// The player's skills start ready: a fresh skill starts on its full cooldown, which a demo
  /// scripted to cast at once would wait out.
  bool readySkills = false;
  /// Notes whether the stage is being continued from a slot (then nothing is equipped).
  void OnCreate() override;
  void OnFirstFrame() override;
  /// Waits for the run set-up (the game manager's start-up may come a few frames late) and for
  /// the player to be switched on again after it.
  void OnFrame() override;
  /// Equips the treasures, once; tests call it as soon as the run is set up.
  void SetUp();

 private:
  bool done_ = false;
};
