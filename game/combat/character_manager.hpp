#pragma once

/// Character tables and shared character state, set up at every scene start.
class CharacterManager {
 public:
  static void init();
  static inline int initCount = 0;
};
