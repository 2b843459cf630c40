#pragma once
#include "engine/core/handle.hpp"
#include "game/framework/instance_base.hpp"

class CharacterEntity;

/// The component on the player character's object ("PlayerChar") that turns the virtual keys of
/// GameInput into the character's actions: walking with acceleration, turning, jumping and
/// dropping through platforms, dashing, melee and drop attacks, shuriken and the two skill
/// slots. It also runs the out-of-combat autosave timer. The scene's single player controller:
/// a character is the player exactly when it is this controller's `entity`.
///
/// Its timers count at least 0.02 s per frame, as designed, so above 50 frames per second they
/// run faster than game time.
class PlayerController : public InstanceBase<PlayerController> {
 public:
  /// The player's character: the CharacterEntity on the same object, found when the controller
  /// is created (a test may point it at another).
  eng::Ref<CharacterEntity> entity;
  /// Seconds until the autosave test may run: 2 at the stage start, 10 after any hit by or on
  /// the player, 20 after each attempt.
  float battleTime = 2;
  /// Delay after a jump press before holding the key lengthens the jump.
  float jumpColdTime = 0;
  /// Input lock: no control input while above 0; 0.1 while a window is open.
  float time = 0;
  /// Interval of the autosave test once `battleTime` has run out.
  float subTime = 0;

  /// One fixed step of walking toward `dir` (90 left, 270 right), with acceleration.
  void Move(float dir);
  /// Turns the character (refused without control).
  void Rotation(float dir);
  /// Reads the jump key (per frame).
  void Jump();
  /// Reads the attack, shot and skill keys (per frame).
  void AttackKey();
  /// Casts the skill of slot `index` (0 mujutsu, 1 ninjutsu), or shakes the HUD slot when it
  /// is cooling down or the NP gauge holds too little.
  void CastSkill(int index);
  /// The on-screen down button: a drop attack in the air, a drop through a platform below.
  void DropAttack();
  /// For event bindings of scene objects and animations; no code calls these.
  void Attack();
  void Explosion();

  void OnCreate() override;
  void OnFrame() override;
  void OnFixedStep() override;

 private:
  void AutoSaveTimer(CharacterEntity& c, float dt);
};
