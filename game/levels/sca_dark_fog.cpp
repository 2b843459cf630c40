#include "game/levels/sca_dark_fog.hpp"

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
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
  eng::Vec3 back = c->rigidbodyCtrl ? c->rigidbodyCtrl->lastStandPos : c->transform().position();
  // The last stand may be the very edge the body slid off: put it back clear of the pit, on the
  // side it stood, or it drops straight in again.
  if (const auto* box = sceneObject()->Get<eng::BoxCollider>()) {
    const eng::Vec3 at = transform().position();
    const float sx = std::abs(transform().lossyScale().x);
    const float mid = at.x + box->offset.x * sx, half = box->size.x * sx / 2 + kEdgeMargin;
    if (std::abs(back.x - mid) < half) back.x = back.x < mid ? mid - half : mid + half;
  }
  eng::Log(std::string("SCA_DarkFog: the player fell into the fog") + (landed ? " and was hurt" : "") +
           "; back to the last stand");
  c->Warp(back, false);
}

void SCA_DarkFog::OnTriggerEnd(eng::Collider& other) { inside_.Exit(other); }
