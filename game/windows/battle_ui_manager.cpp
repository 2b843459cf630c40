#include "game/windows/battle_ui_manager.hpp"

#include <cmath>

#include "engine/core/text_format.hpp"

void BattleUIManager::CreateHitDmg(float dmg, const std::string& colorStr, eng::SceneObject* target) {
  shown.push_back({eng::FormatFixed(dmg, 0), colorStr, eng::Ref<eng::SceneObject>(target)});
}

void BattleUIManager::ShowHealingTips(float v, float l, const std::string& colorHex, eng::SceneObject* target) {
  if (v < 0) {
    CreateHitDmg(std::fabs(v), "ff0000ff", target);
    return;
  }
  ShowHealingTips("+" + eng::FormatFixed(std::nearbyint(v), 0), l, colorHex, target);
}

void BattleUIManager::ShowHealingTips(const std::string& msg, float, const std::string& colorHex,
                                      eng::SceneObject* target) {
  shown.push_back({msg, colorHex, eng::Ref<eng::SceneObject>(target)});
}
