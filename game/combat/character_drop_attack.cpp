// The drop attack of a character's physics controller: the plunge it starts and the strike on
// landing. The plunge itself (gravity 20 and the ground probe) is the fixed step's work
// (rigidbody_ctrl.cpp).
#include <algorithm>
#include <vector>

#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/framework/game_manager.hpp"

namespace {

constexpr float kMinAirTime = 0.1f;  // seconds airborne before a drop attack may start
constexpr float kDropAttack = 2;     // times the striker's attack
constexpr float kBlastSize = 10;
constexpr float kReachBelow = 1;  // units below the landing point a target may stand
constexpr float kReachAbove = 3;  // and above it
constexpr float kRecover = 0.3f;  // seconds without control after the strike
constexpr float kShake = 2;

}  // namespace

void EntityBase::RigidbodyCtrl::DropAttack() {
  if (totalFloatTime < kMinAirTime) return;
  initState();
  isDropAttack = true;
}

void EntityBase::RigidbodyCtrl::DropAttackEFT() {
  CharacterEntity* c = entity();
  if (!c || !gameObject()) return;
  isDropAttack = false;
  isCanCtrl = false;
  c->SetState("DropAttack");

  const float y = transform().position().y;
  const eng::Ref<CharacterEntity> self(c);
  c->BoomHit(
      kDropAttack * c->atk(), kBlastSize, transform().position(), DamageType::Melee, 0, 0,
      [y](std::vector<CharacterEntity*>& targets) {
        std::erase_if(targets, [y](const CharacterEntity* t) {
          const float h = t->transform().position().y - y;
          return h < -kReachBelow || h > kReachAbove;
        });
      },
      "PlayerDropAttackEFT", "", false);
  if (!self.IsAlive()) return;

  GameManager::DelayAction(
      kRecover,
      [self] {
        CharacterEntity* ch = self.Get();
        if (!ch || !ch->rigidbodyCtrl) return;
        ch->rigidbodyCtrl->isDropAttack = false;
        ch->rigidbodyCtrl->isCanCtrl = true;
        ch->SetState("Stand");
      },
      1, c);
  if (CameraController* cam = CameraController::instance()) cam->PlusShake(kShake);
  c->PlayEffect("斧头砸地", false, 1);
}
