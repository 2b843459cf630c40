#pragma once
#include <vector>

#include "engine/core/handle.hpp"

class CharacterEntity;

/// The battle stage's manager. Thin until the battle manager is built: the character registry.
class BattleManager {
 public:
  static void init();
  /// The battle scene's characters; a character's uid is its registry number.
  static inline std::vector<eng::Ref<CharacterEntity>> entityList;
  static CharacterEntity* GetCharacterByUid(int uid);
  /// Takes `entity` out of the registry; with `isDestroy` its scene object is destroyed at once.
  /// Safe during a walk over a copy of the registry; a character not listed is left alone.
  static void Remove(CharacterEntity* entity, bool isDestroy);
  static inline int initCount = 0;
};
