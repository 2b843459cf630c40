#pragma once
#include <vector>

#include "engine/core/handle.hpp"
#include "game/windows/ui_item_contrast.hpp"

class CharacterEntity;

/// The HUD enemy bar. Thin until the HUD is built.
class UI_TargetHP {
 public:
  static inline eng::Ref<CharacterEntity> target;
  static void SetTarget(CharacterEntity* t);
};

/// The HUD buff and revival icons. Thin until the HUD is built.
class UI_IconTips {
 public:
  static void UpBuff() { ++upBuffCount; }
  static void UpRevive() { ++upReviveCount; }
  static inline int upBuffCount = 0;
  static inline int upReviveCount = 0;
};

/// The tutorial guide. Thin until the windows are built.
class UI_Guide {
 public:
  static inline int stageIndex = 0;
  /// Shows the text `id` in the guide and fades it later. Here: the ids are recorded.
  static void UpText(int id) { shownTexts.push_back(id); }
  static inline std::vector<int> shownTexts;
};
