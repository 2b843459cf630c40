#pragma once
#include "game/skills/action_base.hpp"

/// The effect spawner step. Thin until the effect spawners are built: a projectile carrying one
/// prepares it at its init and ticks it once at its final end, and nothing spawns yet.
class ActionCreateEFT : public ActionBase {
 public:
  int countIndex = -1;
};
