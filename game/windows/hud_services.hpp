#pragma once
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/windows/ui_item_contrast.hpp"

class CharacterEntity;

/// The HUD enemy bar. Thin until the HUD is built.
class UI_TargetHP {
 public:
  static inline eng::Ref<CharacterEntity> target;
  static void SetTarget(CharacterEntity* t);
};

/// The HUD buff and revival icons. Thin until the HUD is built: the icons switched on are kept
/// by name in `shownIcons`.
class UI_IconTips {
 public:
  static void UpBuff() { ++upBuffCount; }
  static void UpRevive() { ++upReviveCount; }
  /// Switches on the HUD icon named `str`; the other arguments have no effect.
  static void Show(const std::string& str, eng::SceneObject* target, eng::Vec3 offset, bool isAction);
  static bool IsShown(const std::string& str);
  /// The HUD's per-frame work on the dash-slash icon: while the cooldown `cd` (of `maxCD`
  /// seconds) runs, its fill is `cd / maxCD`; once it has run out "DashIISen" goes off.
  static void UpDashIISen(float cd, float maxCD);
  static inline int upBuffCount = 0;
  static inline int upReviveCount = 0;
  static inline std::vector<std::string> shownIcons;
  /// The dash-slash icon's cooldown fill, 0 to 1.
  static inline float dashIISenFill = 0;
};

/// The tutorial guide. Thin until the windows are built.
class UI_Guide {
 public:
  static inline int stageIndex = 0;
  /// Shows the text `id` in the guide and fades it later. Here: the ids are recorded.
  static void UpText(int id) { shownTexts.push_back(id); }
  static inline std::vector<int> shownTexts;
};
