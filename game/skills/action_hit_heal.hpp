#pragma once
#include <string>

#include "game/skills/action_base.hpp"

/// Life steal for the multi-hit step: heals the caster by `pct` of the damage it is handed.
/// Never advances a sequence; it is a companion, not a step of its own.
class ActionHitHeal : public ActionBase {
 public:
  std::string exKey;  // not read
  float pct = 0.1f;

  void Heal(float dmg);
};
