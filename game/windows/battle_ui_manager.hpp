#pragma once
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"

/// The battle HUD's floating numbers and texts. Thin until the HUD is built: the latest requests
/// (at least 32, at most 64) are kept in `shown`, for tests.
class BattleUIManager {
 public:
  struct Shown {
    std::string text;
    std::string color;
    eng::Ref<eng::SceneObject> target;
  };
  static void CreateHitDmg(float dmg, const std::string& colorStr, eng::SceneObject* target);
  static void ShowHealingTips(float v, float l, const std::string& colorHex, eng::SceneObject* target);
  static void ShowHealingTips(const std::string& msg, float l, const std::string& colorHex, eng::SceneObject* target);
  static inline std::vector<Shown> shown;
  /// Builds the battle HUD for a stage. Thin: counted in `initCount`.
  static void init() { ++initCount; }
  static inline int initCount = 0;
};
