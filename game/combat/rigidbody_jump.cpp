// The jump of a character's physics controller: the press with its double, wall and dash
// jumps and the drop through a platform, and the per-frame hold that lengthens the rise. The
// rise itself is integrated by the fixed step (rigidbody_ctrl.cpp).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/physics/body.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/combat/state_names.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/particle_collision_eevent.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace {

constexpr float kJumpStartSpeed = 20;  // units per second
constexpr float kFastStartSpeed = 40;  // wall and dash jumps
constexpr float kSecondJumpShare = 0.6f;
constexpr float kWallJumpShare = 1.85f;
constexpr float kLongHang = 0.2f;  // seconds at the apex
constexpr float kShortHang = 0.05f;
constexpr float kFastJumpSeconds = 0.35f;
// A jump this soon after a dash ended (dashCold counts down from 0.3) is a dash jump.
constexpr float kDashJumpCold = 0.2f;
constexpr float kFaceRight = 270, kFaceLeft = 90;
constexpr float kUp = 180, kUpLeft = 135, kUpRight = 225;
constexpr float kStrikeShake = 1.5f;

// The double jump's treasure strikes: a hit action, its sound and volume, its effect and the
// kind of damage it deals.
struct JumpStrike {
  int hitAction;
  const char* sound;
  float volume;
  const char* effect;
  DamageType damageType;
};
constexpr JumpStrike kJumpStrikes[] = {
    {5037, "附魔剑", 1.5f, "SEF_SwordFall", DamageType::Melee},
    {5038, "魔法爆炸-小", 1, "SEF_AirExplosion", DamageType::Ninjutsu},
};

// The double-jump strike record: who this strike has hit (each at most once) and its damage.
struct StrikeData {
  std::vector<eng::Ref<CharacterEntity>> hitList;
  float dmg = 0;
};

}  // namespace

void EntityBase::RigidbodyCtrl::Jump(float v, bool isDown, bool isDownFloor) {
  CharacterEntity* c = entity();
  if (!c || !gameObject()) return;
  if (isDown) {
    if (jumpCount > 1) return;  // a third press in the air, hold growth included
    isDashJump = isDash || isDashJump || dashCold > kDashJumpCold;
    dashCold = 0;
    c->PlayEffect("Jump", false, 4);
    jumpFast = true;
    eng::Ref<CharacterEntity> self(c);
    GameManager::DelayByKeyAction(
        "PlayerJump" + std::to_string(c->uid()), kFastJumpSeconds,
        [self] {
          if (CharacterEntity* ch = self.Get(); ch && ch->rigidbodyCtrl) ch->rigidbodyCtrl->jumpFast = false;
        },
        1, false, c);

    const int before = jumpCount++;
    if (before == 1) {
      isJump = true;
      isFall = false;
      jumpFoceUse = 0;
      jumpSpeed = kJumpStartSpeed;
      jumpFloatTime = kLongHang;
      isJumpMax = true;
      jumpFoce = jumpMaxFoce * kSecondJumpShare;
      if (eng::Body* body = c->selfRigidbody.Get()) body->SetVelocity({0, 0});
      DoubleJumpStrikes(*c);
      if (!gameObject() || !c->rigidbodyCtrl) return;
    } else if (before == 0) {
      isFall = false;
      jumpFoceUse = 0;
      jumpSpeed = kJumpStartSpeed;
      if (v > 0) isJump = true;
    }
    if (c->state() != state_names::Jump) c->SetState(state_names::Jump);
    jumpDir = kUp;

    if (isSide) {
      // Up and away from the wall the character clings to.
      const bool facingRight = transform().localScale.x > 0;
      jumpDir = facingRight ? kUpLeft : kUpRight;
      jumpFoce = jumpMaxFoce * kWallJumpShare;
      isJumpMax = true;
      c->Rotation(facingRight ? kFaceLeft : kFaceRight, false);
      isSideJump = true;
      jumpSpeed = kFastStartSpeed;
      jumpFloatTime = kShortHang;
    }
    if (isDashJump && jumpCount <= 1) {
      jumpSpeed = kFastStartSpeed;
      jumpFloatTime = kShortHang;
      isJumpMax = true;
      jumpFoce = jumpMaxFoce;
    }
    if (isDownFloor) {
      // The colliders come back once the body sensor is clear of the platform.
      c->OnColliders(false);
      c->isAttack = c->isShot = c->isAtkReday = false;
      floatTime = 0;
    }
  }

  if (v != 0 && !isJumpMax) {
    jumpFoce += v;
    if (jumpFoce >= jumpMaxFoce) {
      jumpFloatTime = kLongHang;
      isJumpMax = true;
      jumpFoce = jumpMaxFoce;
    }
  }
}

void EntityBase::RigidbodyCtrl::DoubleJumpStrikes(CharacterEntity& c) {
  const eng::Ref<CharacterEntity> self(&c);
  for (const JumpStrike& strike : kJumpStrikes) {
    std::shared_ptr<HitActionData> act;
    if (!TreasuresManager::GetHitActData(strike.hitAction, act) || !act) continue;
    c.PlayEffect(strike.sound, false, strike.volume);
    eng::SceneObject* eft = ObjectPool::Instantiate(strike.effect);
    if (!eft) continue;
    eft->transform.SetPosition(c.transform().position());
    auto* relay = eft->GetInChildren<ParticleCollisionEevent>();
    if (!relay) {
      eng::LogError(eft->name + ": no ParticleCollisionEevent to strike with");
      continue;
    }
    auto data = std::make_shared<StrikeData>();
    data->dmg = c.atk() * act->pct();
    const DamageType damageType = strike.damageType;
    relay->hitAction = [self, data, damageType](eng::SceneObject* o) {
      CharacterEntity* me = self.Get();
      CharacterEntity* t = o ? o->Get<CharacterEntity>() : nullptr;
      if (!me || !t || !me->isEnemy(*t)) return;
      if (std::any_of(data->hitList.begin(), data->hitList.end(), [t](const auto& r) { return r.Get() == t; })) return;
      data->hitList.emplace_back(t);
      t->HitDmg(data->dmg, false, damageType, {}, me, 0, false, 0, -1);
    };
    if (CameraController* cam = CameraController::instance()) cam->PlusShake(kStrikeShake);
    if (!self.IsAlive()) return;
  }
}
