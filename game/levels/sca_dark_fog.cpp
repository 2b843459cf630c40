#include "game/levels/sca_dark_fog.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/rigidbody_ctrl.hpp"

void SCA_DarkFog::OnTriggerBegin(eng::Collider& other) {
  CharacterEntity* c = inside_.Enter(other);
  if (!c || !c->isPlayer() || c->isDeath) return;
  const bool landed = c->HitDmg(c->hpMax() * kHpShare, false, DamageType::Non, {}, nullptr, 0, false, 0, -1);
  // A fall that kills leaves the body where it fell; a refused hit (invincible) still warps.
  if (c->isDeath) {
    eng::Log("SCA_DarkFog: the fall killed the player");
    return;
  }
  const eng::Vec3 back = c->rigidbodyCtrl ? c->rigidbodyCtrl->lastStandPos : c->transform().position();
  eng::Log(std::string("SCA_DarkFog: the player fell into the fog") + (landed ? " and was hurt" : "") +
           "; back to the last stand");
  c->Warp(back, false);
}

void SCA_DarkFog::OnTriggerEnd(eng::Collider& other) { inside_.Exit(other); }
