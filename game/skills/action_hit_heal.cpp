/*
 * Heals the caster by a damage share, unless it is gone.
 */
#include "game/skills/action_hit_heal.hpp"

#include "game/combat/character_entity.hpp"

void ActionHitHeal::Heal(float dmg) {
  if (CharacterEntity* c = self.Get()) c->Heal(pct * dmg);
}
