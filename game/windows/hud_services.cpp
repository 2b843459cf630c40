#include "game/windows/hud_services.hpp"

#include "game/combat/character_entity.hpp"

void UI_TargetHP::SetTarget(CharacterEntity* t) {
  if (target.Get() != t) target = t;
}
