#pragma once
#include <limits>
#include <vector>

#include "engine/core/math.hpp"
#include "game/combat/controller_base.hpp"
#include "game/combat/entity_base.hpp"
#include "game/combat/entity_sensor.hpp"

/// The hand-made platformer physics of one character: gravity, grounding, landing, jump rise,
/// wall cling, passage through platforms and the player's stuck check. Times are seconds of
/// scaled game time counted by the fixed-step length.
class EntityBase::RigidbodyCtrl : public ControllerBase {
 public:
  explicit RigidbodyCtrl(eng::SceneObject* obj);

  eng::Ref<EntitySensor> footSensor;
  eng::Ref<EntitySensor> sideSensor;
  eng::Ref<EntitySensor> bodySensor;
  eng::Ref<EntitySensor> subBodySensor;
  eng::Ref<EntitySensor> floorSensor;
  std::vector<eng::Ref<eng::SceneObject>> iiSenList;
  eng::Ref<eng::SceneObject> shadowObj;
  float standeTime = 0;
  bool isCanCtrl = true;
  float totalFloatTime = 0;
  float floatTime = 0;
  bool isJumpMax = false;
  float jumpFoce = 0;
  float jumpFoceUse = 0;
  float jumpSpeed = 0;
  float jumpFloatTime = 0;
  bool isJump = false;
  bool isFall = false;
  float jumpMaxFoce = 2.5f;
  int jumpCount = 0;
  float jumpDir = 180;
  bool jumpFast = false;
  float dropTime = 0;
  float dropSafeTime = 0.15f;
  bool isDashJump = false;
  float dashJumpSfaeTime = 0;
  bool isDash = false;
  float dashTime = 0;
  float dashCold = 0;
  bool _isIISen = false;
  bool isSide = false;
  bool isSideJump = false;
  bool isDropAttack = false;
  bool isFloat = false;
  eng::Vec3 lastStandPos;
  eng::Ref<eng::SceneObject> iisenSEF;
  bool isDashIIsen = false;
  float dashIISenCD = 0;
  float debugTime = 0;
  bool isRedayWarp = false;

  bool isStand() const;
  bool isIISen() const { return _isIISen; }
  void SetIISen(bool on) { _isIISen = on; }

  /// First physics step of the character's fixed step.
  void UpdateGravityScale();
  /// Second physics step: wall cling, jump integration, dash, after-images.
  void FixedUpdateFunc();
  void initState();
  void SetStand();
  void SideAct();
  void JumpStand();
  /// Whether `startPos` lies inside the main terrain, by counting boundary crossings along `dPos`.
  bool DebugCanMove(eng::Vec3 startPos, eng::Vec3 dPos);
  /// One dash step while `isDash` (character_dash.cpp): the sweep, the move, the end of the
  /// dash and one after-image.
  void DashAction();
  /// The dash-slash sweep of one dash step: rays from `spd` behind the dasher (`dir` is the
  /// opposite of the dash) up to 2 units ahead cut each enemy they cross once per dash.
  void IISenHit(float dir, float spd);
  /// Leaves one after-image of the character's current sprite, fading over 10 fixed steps and
  /// given back to the pool 0.3 s later.
  void DashEffectShaodw();
  /// The drop attack's landing strike, run by SetStand (character_drop_attack.cpp).
  void DropAttackEFT();

  /// A jump press (`isDown`) or one frame of holding it. A press starts the first or second
  /// jump (a third does nothing), a wall jump while clinging, a dash jump just after a dash,
  /// and with `isDownFloor` drops through the platform below. `v` lengthens the rise until it
  /// reaches `jumpMaxFoce`. The second jump strikes with the ready double-jump hit actions.
  void Jump(float v, bool isDown, bool isDownFloor);
  /// Starts a dash unless it is cooling down; control stays off until the dash has ended.
  void Dash();
  /// Starts a drop attack when the character has been airborne for at least 0.1 s.
  void DropAttack();

 private:
  void StuckCheck();
  void StepJump(CharacterEntity& c, float dt);
  void DoubleJumpStrikes(CharacterEntity& c);
  void EndDash(CharacterEntity& c);
};
