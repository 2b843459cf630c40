#pragma once
#include "engine/core/math.hpp"
#include "game/skills/action_base.hpp"

/// The hit-effect step. Thin until the effect spawners are built: a projectile calls Create
/// when it hits, and nothing is shown yet.
class ActionHit : public ActionBase {
 public:
  /// Spawns the hit effect at `size`. Thin: does nothing.
  void Create(eng::Vec3 size) { (void)size; }
};
