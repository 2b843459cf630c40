#pragma once

/// Treasure services. Thin until the treasures issue: the game manager lowers hit-action
/// cooldowns each fixed step.
class TreasuresManager {
 public:
  /// Lowers every hit action's cooldown by `time` seconds.
  static void UpTime(float time);
  static inline float upTimeTotal = 0;  // seconds passed to UpTime, for tests
};
