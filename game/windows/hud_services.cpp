#include "game/windows/hud_services.hpp"

#include <algorithm>

#include "game/combat/character_entity.hpp"

void UI_TargetHP::SetTarget(CharacterEntity* t) {
  if (target.Get() != t) target = t;
}

void UI_IconTips::Show(const std::string& str, eng::SceneObject*, eng::Vec3, bool) {
  if (!IsShown(str)) shownIcons.push_back(str);
}

bool UI_IconTips::IsShown(const std::string& str) {
  return std::find(shownIcons.begin(), shownIcons.end(), str) != shownIcons.end();
}

void UI_IconTips::UpDashIISen(float cd, float maxCD) {
  if (cd > 0) {
    dashIISenFill = maxCD > 0 ? std::min(cd / maxCD, 1.0f) : 0.0f;
    return;
  }
  dashIISenFill = 0;
  std::erase(shownIcons, std::string("DashIISen"));
}
