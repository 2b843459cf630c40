#pragma once

/// Monster draws for stages and endless waves.
class Level_MonsterData {
 public:
  /// A uniformly drawn `EnemyData` id of rank `rank` among the row keys 0 to (row count - 1):
  /// random rows whose scene types hold the current stage's type (row 13 fits every type), else
  /// any random row of the rank. Keys without a row are passed over; a rank without candidates
  /// is logged and gives -1.
  static int GetMonsterID(int rank);
};
