#pragma once
#include "engine/core/handle.hpp"

class CharacterEntity;

/// The HUD enemy bar. Thin until the HUD is built.
class UI_TargetHP {
 public:
  static inline eng::Ref<CharacterEntity> target;
  static void SetTarget(CharacterEntity* t);
};
