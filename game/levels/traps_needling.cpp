/*
 * Gathers characters through trigger events and tries to hurt them on entry, while they stay and
 * in timed sweeps. These paths meet in Hit, which applies the shared cooldown, the team and grace
 * checks and the ground condition, so callers need no checks of their own.
 */
#include "game/levels/traps_needling.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/levels/user_save_data.hpp"

float Traps_Needling::Multiplier(int b) {
  if (b == 1) return 1.25f;
  if (b >= 2) return 1.5f + static_cast<float>(b - 2) * 0.5f;
  return 1;
}

float Traps_Needling::PushDirection(eng::Vec3 trap, eng::Vec3 who) {
  // A trap one unit to the right at equal z gives atan2(1, 0), or 90, which pushes the character
  // left, away from it.
  return std::atan2(trap.x - who.x, trap.z - who.z) * 180.0f / std::numbers::pi_v<float>;
}

void Traps_Needling::OnCreate() { OnUpdateFunc(true); }

void Traps_Needling::OnDisabled() {
  inList_.Clear();
  hitTime = 0;
  MonoUpdateBase::OnDisabled();
}

void Traps_Needling::Hit(CharacterEntity* entity) {
  if (hitCdTime > 0 || !entity || entity->IsDestroyed() || entity->teamId != 0) return;
  if (std::any_of(hitList.begin(), hitList.end(), [entity](const auto& r) { return r.Get() == entity; })) return;
  if (isGround && !(entity->rigidbodyCtrl && entity->rigidbodyCtrl->isStand())) return;
  const int b = UserSaveData::body ? UserSaveData::body->gameBalance() : 0;
  // At level 3 the multiplier is 2, so 100 maximum health gives 30 damage. If HitDmg reports no
  // hit, there is no push, grace or cooldown.
  if (!entity->HitDmg(entity->hpMax() * kHpShare * Multiplier(b), false, DamageType::Melee, {}, nullptr, 1, false, 0,
                      -1))
    return;
  eng::Log("Traps_Needling: \"" + sceneObject()->name + "\" hit \"" + entity->sceneObject()->name + "\"");
  entity->Move(PushDirection(transform().position(), entity->transform().position()), hitDis, 0, false, false, false);
  hitList.emplace_back(entity);
  eng::Ref<CharacterEntity> who(entity);
  // The removal also sweeps out handles of characters that have since died.
  GameManager::DelayAction(
      kGrace, [this, who] { std::erase_if(hitList, [&who](const auto& r) { return r == who || !r.IsAlive(); }); }, 1,
      this);
  hitCdTime = kCooldown;
}

void Traps_Needling::UpdateFunc() {
  // Resetting the timer here makes a full sweep interval pass after the cooldown ends.
  if (inList_.empty() || hitCdTime > 0) {
    hitTime = 0;
    return;
  }
  hitTime += eng::Clock::frameDelta;
  if (hitTime < kSweep) return;
  // The first successful hit starts the cooldown, so Hit refuses the rest of the list in this
  // sweep.
  for (std::size_t i = 0; i < inList_.size(); ++i) Hit(inList_.At(i));
  hitTime = 0;
}

void Traps_Needling::OnTriggerBegin(eng::Collider& other) {
  if (CharacterEntity* c = inList_.Enter(other)) Hit(c);
}

void Traps_Needling::OnTriggerStay(eng::Collider& other) {
  if (CharacterEntity* c = inList_.Inside(other)) Hit(c);
}

void Traps_Needling::OnTriggerEnd(eng::Collider& other) { inList_.Exit(other); }
