// The actions the player controller and the monster AI ask of a character: melee attack, throw,
// drop attack, jump, skill casts and the player's warp. Most only choose an animation state and
// set flags; the clips' events (AnimeEventReceiver) do the rest.
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/body.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/combat/shot_contoller.hpp"
#include "game/combat/state_controller.hpp"
#include "game/combat/state_names.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/skills/skill_base.hpp"
#include "game/skills/skill_cast.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_guide.hpp"
#include "game/windows/ui_player_state.hpp"

namespace {

constexpr float kAttackBuffer = 0.2f;  // seconds a press stays buffered
constexpr float kAttackDelay = 0.01f;
constexpr float kMonsterAttackSpeed = 0.65f;
constexpr float kHardMonsterAttackSpeed = 1.75f;
// Attack treats a gameBalance of 5 or more as hard.
constexpr int kHardBalance = 5;
constexpr float kWarpLift = 0.2f;
constexpr float kWarpControlBack = 0.2f;
constexpr int kWarpHintFirst = 200011, kWarpHintEnd = 200015;  // [first, end)

}  // namespace

// The press is buffered before the check for a running attack, so pressing again mid-swing
// refreshes attackKeyDownTime but starts nothing here. A dead, isVTGO or isSide character returns
// earlier and buffers nothing.
void CharacterEntity::Attack() {
  if (isDeath || isVTGO() || (rigidbodyCtrl && rigidbodyCtrl->isSide)) return;
  attackKeyDownTime = kAttackBuffer;
  if (isAttack || state() == state_names::Attack) return;
  // The character can be gone when the delay ends, so the callback holds a Ref and tests it
  // instead of using a bare this.
  eng::Ref<CharacterEntity> self(this);
  GameManager::DelayAction(
      kAttackDelay,
      [self] {
        CharacterEntity* c = self.Get();
        if (!c) return;
        if (c->stateCtrl) {
          if (c->isPlayer()) {
            // The talent value is a fraction added to normal speed: 0.2 plays the attack at 1.2.
            c->stateCtrl->SetSpeed(1 + TalentTreeSaveData::GetTalentData(201, 0));
          } else {
            // Kept as designed: on hard difficulties 1.75 is set and at once replaced by 0.65.
            const UserSaveData* user = UserSaveData::body.get();
            if (user && user->gameBalance() >= kHardBalance) c->stateCtrl->SetSpeed(kHardMonsterAttackSpeed);
            c->stateCtrl->SetSpeed(kMonsterAttackSpeed);
          }
        }
        c->SetState(state_names::Attack);
        c->isAttack = true;
      },
      1, this);
}

// Chooses the throw animation and its speed. The projectile leaves through ShotBullet, which is
// not called from here, and no MP is taken here either: MP at or below zero just shakes the HUD
// and returns.
void CharacterEntity::Shot(const std::function<void()>&) {
  if (isDeath || isVTGO() || (rigidbodyCtrl && rigidbodyCtrl->isSide) || isShot) return;
  if (mp() <= 0) {
    UI_PlayerState::ShakeShuriken();
    return;
  }
  // shotCount flips between 0 and 1 at the end of each call that passes the guards, so throws
  // alternate between the A and B clips.
  const std::string side = shotCount == 0 ? "A" : "B";
  const std::string& s = state().str();
  // A running character in Shot_A still switches to ShotRun_B. One already in a ShotRun state
  // fails this test, and the next one too because "ShotRun" contains "Shot", so the clip is not
  // restarted.
  if (isRun > 0 && s.find("ShotRun") == std::string::npos) {
    SetState("ShotRun_" + side);
    isShot = true;
  } else if (s.find("Shot") == std::string::npos) {
    SetState("Shot_" + side);
    isShot = true;
  }
  const auto row = bulletData ? bulletData->data() : nullptr;
  // A bullet row with a non-zero type reads attribute 11; type 0, or no bullet data at all, reads
  // attribute 6.
  const int throwSpeedAttr = row && row->type != 0 ? 11 : 6;
  if (stateCtrl) stateCtrl->SetSpeed(1 + PlayerData::treasuresAttr().GetAttr(throwSpeedAttr));
  shotCount = shotCount == 0 ? 1 : 0;
}

void CharacterEntity::ShotBullet() {
  if (shotCtrl) shotCtrl->Shot(bulletData);
}

// No state is set here; the whole move is left to the rigidbody controller, and without one
// nothing happens.
void CharacterEntity::DropAttack() {
  if (isDeath || isVTGO() || !rigidbodyCtrl) return;
  rigidbodyCtrl->DropAttack();
}

void CharacterEntity::Jump(float v, bool isDown, bool isDownFoolr) {
  if (rigidbodyCtrl) rigidbodyCtrl->Jump(v, isDown, isDownFoolr);
}

// Casts a given skill object. It is stored in castSkill before the state changes, so a later
// PlayerCastSkill without data finds it.
void CharacterEntity::CastSkill(const std::shared_ptr<SkillBase>& skillBase) {
  if (!skillBase) {
    eng::LogError(sceneObject()->name + ": CastSkill without a skill");
    return;
  }
  castSkill = skillBase;
  if (rigidbodyCtrl) {
    // Takes control away and clears the jump flags. CastEnd does not set isCanCtrl back itself.
    rigidbodyCtrl->isCanCtrl = false;
    rigidbodyCtrl->jumpFast = false;
    rigidbodyCtrl->isJump = false;
  }
  const auto& row = skillBase->treasuresSkill;
  // An animation named in the skill's row wins. Otherwise the id decides: 2000 still plays MuJi,
  // 2001 plays NinJutsu.
  if (row && !row->animeName.empty())
    SetState(row->animeName);
  else
    SetState(skillBase->id() <= 2000 ? "MuJi" : "NinJutsu");
  isCast = true;
  isAttack = true;
}

void CharacterEntity::PlayerCastSkill(std::shared_ptr<SkillBase> data, bool isFusionSkill) {
  if (!data) data = castSkill;
  SkillCast::PlayerCastSkill(*this, std::move(data), isFusionSkill);
}

// Casts by position in entityData's skill list. A bad index is logged but still sets the state and
// both flags, with castSkillID at 0.
void CharacterEntity::CastSkill(int index) {
  auto row = entityData->config();
  // Overrides isStoic for this cast if the row has an entry for the index, else leaves it as it
  // was. CastEnd puts _isStoic back.
  if (row && row->skillStoic && index >= 0 && static_cast<std::size_t>(index) < row->skillStoic->size())
    isStoic = (*row->skillStoic)[static_cast<std::size_t>(index)];
  if (rigidbodyCtrl) rigidbodyCtrl->isCanCtrl = false;
  // State names count from 1: index 0 plays Skill_1.
  SetState("Skill_" + std::to_string(index + 1));
  const auto& skills = entityData->skillList;
  if (index >= 0 && index < skills.Count() && skills[index]) {
    castSkillID = skills[index]->id();
  } else {
    eng::LogError(sceneObject()->name + ": no skill at index " + std::to_string(index) + " to cast");
    castSkillID = 0;
  }
  isAttack = true;
  isCast = true;
}

// Ends either kind of cast: drops the cast flag, restores the character's own isStoic and clears
// the state with an empty name.
void CharacterEntity::CastEnd() {
  isCast = false;
  isStoic = _isStoic;
  SetState(eng::Name());
}

void CharacterEntity::Warp(eng::Vec3 pos, bool isGuide) {
  // Stopped before the move, so speed from a fall or a dash does not carry on at the destination.
  if (eng::Body* body = selfRigidbody.Get()) body->SetVelocity({0, 0});
  // The player's object is the controller's; without one the character itself moves.
  PlayerController* pc = PlayerController::instance();
  CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
  eng::SceneObject* mover = player ? player->sceneObject() : sceneObject();
  // The arrival point lies slightly above the target: y 3 becomes 3.2. The effect appears at the
  // same raised point.
  const eng::Vec3 at = pos + eng::Vec3{0, kWarpLift, 0};
  mover->transform.SetPosition(at);
  if (eng::SceneObject* eft = ObjectPool::Instantiate("SEF_Warp")) eft->transform.SetPosition(at);

  CharacterEntity* who = player ? player : this;
  if (who->rigidbodyCtrl) who->rigidbodyCtrl->isCanCtrl = false;
  who->SetState("Warp");
  // Refers to the character that was put into the Warp state, which need not be this one, so
  // control returns to the same character that lost it.
  eng::Ref<CharacterEntity> ref(who);
  GameManager::DelayAction(
      kWarpControlBack,
      [ref] {
        CharacterEntity* c = ref.Get();
        if (!c) return;
        if (c->rigidbodyCtrl) c->rigidbodyCtrl->isCanCtrl = true;
        c->SetState(eng::Name());
      },
      1, who);
  AudioManager::PlayEffect("符文传送", false, 1);
  if (isGuide) UI_Guide::UpText(eng::Random::Range(kWarpHintFirst, kWarpHintEnd));
}
