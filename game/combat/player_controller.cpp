/*
 * Turns the player's keys into calls on the character, which performs the actions itself. OnFrame
 * reads the dash, jump, attack and skill keys and runs the autosave timer, while OnFixedStep
 * handles walking so that distance follows the fixed step. Both ignore the keys while a window is
 * open or the input is not ready. The state of the character's rigidbodyCtrl decides which keys
 * count at a given moment.
 */
#include "game/combat/player_controller.hpp"

#include <algorithm>

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_data.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_requests.hpp"
#include "game/levels/ui_story.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_icon_tips.hpp"
#include "game/windows/ui_player_state.hpp"

namespace {

constexpr float kMinFrameTime = 0.02f;
constexpr float kWindowLock = 0.1f;
constexpr float kAutoSaveRetry = 0.5f;
constexpr float kAutoSaveAfterAttempt = 20;
constexpr float kAutoSaveClearUnits = 5;
constexpr float kJumpPress = 2, kJumpHold = 0.6f, kJumpHoldDelay = 0.05f;
constexpr float kFaceLeft = 90, kFaceRight = 270;
// Entries of the move binding.
constexpr int kRight = 1, kDown = 2, kLeft = 3;

bool MoveHeld(int entry) {
  const GameInput::KeyArray& move = GameInput::moveKey();
  return entry < static_cast<int>(move.size()) && GameInput::GetKey(move[static_cast<std::size_t>(entry)]);
}

bool Touches(const eng::Ref<EntitySensor>& s) {
  const EntitySensor* sensor = s.Get();
  return sensor && sensor->isTrigger();
}

// Standing on a one-way platform with no jump used: the body sensor meets it, the floor
// sensor meets no solid ground.
bool CanDropThrough(const EntityBase::RigidbodyCtrl& rb) {
  return rb.jumpCount == 0 && Touches(rb.bodySensor) && !Touches(rb.floorSensor);
}

}  // namespace

void PlayerController::OnCreate() {
  if (!entity.IsAlive()) entity = sceneObject()->Get<CharacterEntity>();
  if (CameraController* cam = CameraController::instance()) cam->SetTarget(sceneObject());
}

void PlayerController::OnFrame() {
  CharacterEntity* c = entity.Get();
  if (!c || c->isDeath) return;
  const float dt = std::max(eng::Clock::frameDelta, kMinFrameTime);
  // Runs before the window test below, so an open window does not stop the autosave countdown.
  AutoSaveTimer(*c, dt);

  if (!c->rigidbodyCtrl || UIManager::windowCount >= 1 || !GameInput::IsReady()) {
    // Reset on every blocked frame, so the lock starts counting only once the window has closed.
    // At 60 frames per second each frame takes off 0.02, which makes about five frames.
    time = kWindowLock;
    return;
  }
  EntityBase::RigidbodyCtrl& rb = *c->rigidbodyCtrl;
  // A dialogue takes control every frame, but a landing in the fixed steps between gives it
  // back: the dialogue's own flag keeps the keys out meanwhile.
  if (rb.isCanCtrl && time <= 0 && !UI_Story::isShow) {
    if (GameInput::GetKeyDown(GameInput::dashKey())) {
      if (MoveHeld(kLeft))
        Rotation(kFaceLeft);
      else if (MoveHeld(kRight))
        Rotation(kFaceRight);
      rb.Dash();
      // Walking out of a dash starts at full speed; otherwise Move would ramp up from the speed
      // held before it.
      c->moveSpeed = c->speed();
    } else if (!rb.isSideJump && !rb.isDropAttack) {
      Jump();
      AttackKey();
    }
    return;
  }
  // A jump pressed during a dash becomes a dash jump.
  if (rb.isDash) Jump();
  time -= dt;
}

void PlayerController::AutoSaveTimer(CharacterEntity& c, float dt) {
  battleTime -= dt;
  if (battleTime > 0) return;
  subTime -= dt;
  // Airborne, the test waits for the landing with its interval run out.
  if (subTime > 0 || !c.rigidbodyCtrl || !c.rigidbodyCtrl->isStand()) return;
  // Set before the scan, so a living character within 5 units delays the next try by half a second
  // instead of repeating the scan every frame.
  subTime = kAutoSaveRetry;
  const eng::Vec3 at = transform().position();
  for (const auto& ref : BattleManager::entityList) {
    const CharacterEntity* other = ref.Get();
    if (!other || other == &c || other->isDeath) continue;
    if (eng::Vec3::Distance(other->transform().position(), at) < kAutoSaveClearUnits) return;
  }
  battleTime = kAutoSaveAfterAttempt;
  GameRequests::AutoSaveData(false);
}

void PlayerController::Rotation(float dir) {
  if (CharacterEntity* c = entity.Get()) c->Rotation(dir, false);
}

void PlayerController::Jump() {
  CharacterEntity* c = entity.Get();
  if (!c || !c->rigidbodyCtrl) return;
  const GameInput::KeyArray& key = GameInput::jumpKey();
  if (!GameInput::GetKey(key)) return;
  if (MoveHeld(kDown)) {
    if (GameInput::GetKeyDown(key) && CanDropThrough(*c->rigidbodyCtrl)) c->Jump(0, true, true);
    return;
  }
  if (GameInput::GetKeyDown(key)) {
    c->Jump(kJumpPress, true, false);
    jumpColdTime = kJumpHoldDelay;
  } else if (jumpColdTime > 0) {
    // Each call takes off one fixed step, whatever the frame time. With a step of 0.02 the 0.05
    // delay lasts three held frames, and the fourth begins lengthening the jump.
    jumpColdTime = std::max(jumpColdTime - eng::Clock::fixedDelta, 0.0f);
  } else {
    c->Jump(kJumpHold, false, false);
  }
}

void PlayerController::AttackKey() {
  CharacterEntity* c = entity.Get();
  if (!c || !c->rigidbodyCtrl || c->rigidbodyCtrl->isSide) return;
  // Held attack and shot keys act again every frame, while skills need a fresh press. The chain
  // puts attack before shot and shot before skills, so one frame starts at most one action.
  if (GameInput::GetKey(GameInput::attackKey())) {
    if (MoveHeld(kDown) && !c->rigidbodyCtrl->isStand())
      c->DropAttack();
    else
      c->Attack();
  } else if (GameInput::GetKey(GameInput::shotKey())) {
    c->Shot(nullptr);
  } else if (GameInput::GetKeyDown(GameInput::ninjutshKey())) {
    // An empty ninjutsu slot swallows the frame: the mujutsu key is not read.
    if (PlayerData::skillDic().ContainsKey(1)) CastSkill(1);
  } else if (GameInput::GetKeyDown(GameInput::mujutsuKey())) {
    CastSkill(0);
  }
}

void PlayerController::CastSkill(int index) {
  CharacterEntity* c = entity.Get();
  const auto* found = PlayerData::skillDic().Find(index);
  if (!c || !found || !*found) return;
  // A copy of the pointer keeps the skill alive should the cast replace the slot's entry.
  const std::shared_ptr<SkillBase> skill = *found;
  const float cost = skill->mpCost();
  const bool ready = skill->nowCD <= 0;
  // The cooldown is tested first because isCanNP deducts the cost when it succeeds; a skill still
  // cooling down must not spend NP.
  if (ready && PlayerData::isCanNP(cost, true)) {
    c->CastSkill(skill);
    return;
  }
  // The second argument tells the HUD the cause: true means too little NP, false means cooldown.
  UI_PlayerState::ShakeSkill(index, ready);
}

void PlayerController::DropAttack() {
  CharacterEntity* c = entity.Get();
  if (!c || !c->rigidbodyCtrl) return;
  if (!c->rigidbodyCtrl->isStand())
    c->DropAttack();
  else if (CanDropThrough(*c->rigidbodyCtrl))
    c->Jump(0, true, true);
}

void PlayerController::Attack() {
  if (CharacterEntity* c = entity.Get()) c->Attack();
}

void PlayerController::Explosion() {
  if (CharacterEntity* c = entity.Get(); c && c->rigidbodyCtrl) c->rigidbodyCtrl->isCanCtrl = false;
}

void PlayerController::OnFixedStep() {
  CharacterEntity* c = entity.Get();
  if (!c || !c->rigidbodyCtrl || UIManager::windowCount >= 1 || !GameInput::IsReady()) return;
  EntityBase::RigidbodyCtrl& rb = *c->rigidbodyCtrl;
  if (!rb.isCanCtrl || UI_Story::isShow || time > 0 || rb.isDropAttack || rb.isSideJump) return;
  // Left wins when both keys are held, as in the dash.
  const bool left = MoveHeld(kLeft);
  if (!left && !MoveHeld(kRight)) return;
  const float dir = left ? kFaceLeft : kFaceRight;
  if (!rb.isSide) Rotation(dir);
  Move(dir);
}

void PlayerController::Move(float dir) {
  CharacterEntity* c = entity.Get();
  if (!c || !c->rigidbodyCtrl) return;
  const float speed = c->speed();
  const float dt = eng::Clock::fixedDelta;
  // A standing start begins at a quarter of full speed and gains twice the full speed per second,
  // so full speed takes about 0.375 s. With speed 4 and a step of 0.02, the first step gives 1 +
  // 0.16 = 1.16 and moves 0.0232.
  if (c->moveSpeed == 0) c->moveSpeed = speed * 0.25f;
  c->moveSpeed = std::min(c->moveSpeed + 2 * speed * dt, speed);
  const float distance = c->moveSpeed * dt * (c->rigidbodyCtrl->isDashJump ? 2.0f : 1.0f);
  c->Move(dir, 0, distance, false, false, false);
}
