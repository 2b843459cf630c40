#pragma once

/// The player's run data. Thin until the combat issues: the game manager runs its fixed step.
class PlayerData {
 public:
  /// The player's skill cooldowns, once per fixed step.
  static void FixedUpdate();
};
