#pragma once
#include <algorithm>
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
  /// The run's stage number (drops read their price row from it).
  int stage = 0;
  /// The stage's monster count, which sets how fast kills fill the demon-blood gauge.
  int monsterCount = 0;
  /// The demon-blood gauge, 0 to 100.
  float demonBlod = 0;
  Datas playerBattleData;

  /// A kill by the player: the gauge grows by max(120 / monsterCount, 4), capped at 100; `v` is
  /// not used. A monster count of 0 fills it at once.
  void AddDemonBlod(float) {
    const float step = monsterCount > 0 ? std::max(120.0f / static_cast<float>(monsterCount), 4.0f) : 100.0f;
    demonBlod = std::min(demonBlod + step, 100.0f);
  }

  static inline std::shared_ptr<LevelSaveData> body = std::make_shared<LevelSaveData>();
};
