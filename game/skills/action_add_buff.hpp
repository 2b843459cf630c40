#pragma once
#include "game/skills/action_base.hpp"

/// The on-hit buff step. Thin until the hit steps are built: a projectile carrying one prepares
/// it and hands it each character hit, and nothing is added yet.
class ActionAddBuff : public ActionBase {
 public:
  int durationIndex = -1;
  int dataIndex = -1;

  /// Gives `target` the step's buff. Thin: does nothing.
  void AddBuff(CharacterEntity* target) { (void)target; }
};
