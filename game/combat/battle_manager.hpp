#pragma once

/// The battle stage's manager. Thin until the combat issues: start-up calls init in battle scenes.
class BattleManager {
 public:
  static void init();
  static inline int initCount = 0;
};
