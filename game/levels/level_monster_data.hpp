#pragma once
#include "engine/core/component.hpp"

/// A monster spawn marker under a room's "Monsters": which monster comes here, and the settings
/// the spawned character takes. Also draws random monster ids for the endless waves.
class Level_MonsterData : public eng::Component {
 public:
  enum class MonsterType { 近战 = 0, 远程 = 1, 飞行 = 2 };

  /// A fixed `EnemyData` id; -1 draws one.
  int eid = -1;
  MonsterType type = MonsterType::近战;
  int rank = 0;
  float alertRange = -1;
  float patroMin = -1;
  float patroMax = -1;
  bool isFrozen = false;

  /// `eid` when set; else a uniformly drawn random row of this kind and rank listing the
  /// current scene's type. None fits: logged ("没有合适的匹配怪物") and 4.
  int GetMonsterID() const;

  /// A uniformly drawn `EnemyData` id of rank `rank` among the row keys 0 to (row count - 1):
  /// random rows whose scene types hold the current stage's type (row 13 fits every type that
  /// lists any), else any random row of the rank. Keys without a row are passed over; a rank
  /// without candidates is logged and gives -1.
  static int GetMonsterID(int rank);
};
