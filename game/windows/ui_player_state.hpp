#pragma once
#include <vector>

/// The HUD's player panel. Thin until the HUD is built: shakes are only recorded.
class UI_PlayerState {
 public:
  struct SkillShake {
    int index = 0;
    bool isCost = false;
  };
  /// Shakes the NP gauge when `isCost`, else skill slot `index` (0 mujutsu, others ninjutsu).
  /// Here: records the call in `skillShakes`.
  static void ShakeSkill(int index, bool isCost) { skillShakes.push_back({index, isCost}); }
  /// Called when the player throws with no shuriken left; shows nothing. Here: counted.
  static void ShakeShuriken() { ++shurikenShakes; }

  /// Calls so far (tests clear them).
  static inline std::vector<SkillShake> skillShakes;
  static inline int shurikenShakes = 0;
};
