#include "game/windows/battle_ui_manager.hpp"

#include <cmath>

#include "engine/core/text_format.hpp"

namespace {

// Hits come every step of a fight: the oldest half goes once the list is full, so it stays a
// short record of what was shown lately instead of growing for the whole run.
constexpr std::size_t kShownKept = 64;

void Keep(std::string text, const std::string& color, eng::SceneObject* target) {
  auto& shown = BattleUIManager::shown;
  if (shown.size() >= kShownKept) shown.erase(shown.begin(), shown.begin() + kShownKept / 2);
  if (shown.capacity() < kShownKept) shown.reserve(kShownKept);
  shown.push_back({std::move(text), color, eng::Ref<eng::SceneObject>(target)});
}

}  // namespace

void BattleUIManager::CreateHitDmg(float dmg, const std::string& colorStr, eng::SceneObject* target) {
  Keep(eng::FormatFixed(dmg, 0), colorStr, target);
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
  Keep(msg, colorHex, target);
}
