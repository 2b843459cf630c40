#pragma once
#include <memory>
#include <string>

#include "game/config/datas.hpp"
#include "game/config/game_tables.hpp"

/// The level record of the live slot. Thin until the level save is built: what the characters read.
class LevelSaveData {
 public:
  std::string nowScenenName;
  std::shared_ptr<const CFGName::Scenes> sceneData;
  bool isEndless = false;
  Datas playerBattleData;

  static inline std::shared_ptr<LevelSaveData> body = std::make_shared<LevelSaveData>();
};
