#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/config/datas.hpp"
#include "game/config/game_tables.hpp"

class TreasuresData;

/// The level record of the live slot: the current stage and what lives only for the stage or the
/// run. Gathering and restoring a stage are thin until slot saves are built.
class LevelSaveData {
 public:
  /// The treasure kept at a game over; the next run start equips it and clears the field.
  std::shared_ptr<TreasuresData> relifeTreasures;
  /// Characters registered when a fresh stage was set up, the player included.
  int monsterCount = 0;
  /// The paid shop refresh count of this stage; 1 at each new stage.
  int shopRefCount = 1;
  /// The run clock in seconds.
  float gameTime = 0;
  /// A story trigger has spawned this stage's boss.
  bool isCreateBoss = false;
  /// The player's battle stats carried to the next stage.
  Datas playerBattleData;
  /// The demon-blood gauge, 0 to 100.
  float demonBlod = 0;
  /// Uids of the portals activated in this stage.
  std::vector<int> portalList;

  /// The active stage's name; "Level_EndlessLoop" reads as "Level_" + the endless scene type.
  /// Refreshed by `UpScene` at each battle scene's start and each endless layer.
  std::string nowScenenName;
  /// The scene row of `nowScenenName`, or null when the table has none.
  std::shared_ptr<const CFGName::Scenes> sceneData;
  /// The run plays the endless mode (the run's game mode is `endlees`).
  bool isEndless = false;

  static inline std::shared_ptr<LevelSaveData> body = std::make_shared<LevelSaveData>();
  /// The next battle-scene start rebuilds the stage from this record instead of making one.
  static inline bool isLoad = false;

  /// `sceneData.typeId` - 1; -1 without a scene row.
  int stage() const { return sceneData ? sceneData->typeId - 1 : -1; }
  /// Names the stage after the active scene `activeScene` and looks its scene row up again when
  /// the name changed; a scene without a row is logged and plays without one.
  void UpScene(const std::string& activeScene);
  /// A fresh stage: map data, the gauge, the shop refresh count and the boss mark start over.
  void NextStage();
  /// A run ends or restarts: the run-bound part of the record is cleared (see the .cpp).
  void Claer();
  /// A kill by the player raises the gauge by max(120 / `monsterCount`, 4), at most to 100; `v`
  /// is not used.
  void AddDemonBlod(float v);
  /// Rebuilds the saved stage. Thin until slot saves are built: clears `isLoad` and sets the
  /// battle scene up as restored.
  void LoadGame();
};
