#pragma once
#include "game/framework/save_body.hpp"

/// The slot's difficulty level and the highest one unlocked.
class UserSaveData {
 public:
  // The saved form, in this order.
  int _gameBalance = 0;
  int unLockGameBalance = 0;  // at most kMaxBalance

  static constexpr int kMaxBalance = 5;
  static inline const SaveBody<UserSaveData> body{};

  /// The difficulty in play: in the endless mode the endless layers / 15, at most 5; otherwise
  /// the chosen level.
  int gameBalance() const;
  /// Chooses the difficulty level.
  void gameBalance(int v) { _gameBalance = v; }
  /// The capacity of the extraction list: whole (talent 112 + 1).
  static int maxExtractCount();
  /// A cycle was cleared: the next difficulty level unlocks, at most 5.
  static void ClaerGame();
};
