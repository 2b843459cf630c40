#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics.hpp"
#include "game/combat/damage_type.hpp"
#include "game/skills/action_base.hpp"

class ActionAddBuff;
class ActionBarrage;
class ActionCreateEFT;
class EntitySensor;

/// The one projectile: the player's shuriken and kunai, runner-less monster skills and the
/// bullets of skill steps all fly as an ActionBullet on a pooled template. It flies straight or
/// homes on a locked target, tests its path with rays as thick as its size, hits each character
/// at most once, stops at walls, ends at its range or life time, may fly back once and may
/// explode at its end; then it goes back to the pool.
///
/// It ticks itself once a frame while enabled (OnFrame). As the current step of a runner it is
/// ticked by the runner too, so it then moves twice a frame; content avoids that unless meant.
/// The caster is borrowed: one destroyed mid-flight leaves the shot flying for its team.
class ActionBullet : public ActionBase {
 public:
  /// The hook a shot's owner may set: the projectile's object, the characters hit, the damage.
  using HitAction = std::function<void(eng::SceneObject*, std::vector<CharacterEntity*>&, float)>;

  // Editor values (kept between uses of a pooled object; init resets only the working fields).
  bool isResident = false;  // at its final end it stays in the scene and does not advance
  int disIndex = -1;        // slot replacing maxL for a player caster
  int boomSizeIndex = -1;   // slot replacing bombSize for a player caster
  int bulletSize = -1;      // slot scaling size and the object for a player caster
  float power = 0;          // knock-back of a direct hit (set by init)
  bool isStartHide = true;  // inactive from init until Play
  float speed = 2;          // units per second
  float maxL = 5;           // range, units
  float shake = 0.5f;       // camera shake of a direct character hit
  eng::Ref<CharacterEntity> target;
  eng::Ref<eng::SceneObject> tar_target;
  /// When set, the shot ends as soon as this sensor touches nothing of its tags.
  eng::Ref<EntitySensor> entitySensor;
  DamageType damageType = DamageType::Shuriken;
  bool isRunKunai = true;  // a hit on a character about to attack applies the kunai effects
  bool isKunai = false;    // that hit unbalances the character
  bool isJustMaxOnly = false;
  bool isTouchWallStop = true;
  bool isTemp = false;  // hits nothing
  bool isBomb = false;
  float bombSize = 1;
  float boomShake = 1;
  std::string boomEFT;
  float size = 0;  // base thickness of the hit test, units
  float eftSzie = 1;
  float dir = 0;  // degrees: 0 right, 90 up, 180 left, 270 down
  bool isDown = false;
  bool isJustHitFlay = false;
  bool isReturn = false;
  bool isReturnEnd = true;
  bool isEffectNeedHit = false;
  bool isLockTarget = false;
  float startDir = 0;   // degrees added to the homing direction, decaying to 0
  float minsDir = 0;    // degrees per second of that decay
  float lifeTime = -1;  // seconds; 0 or less: no limit
  float nowlifeTime = 0;
  float useSize = 0;
  float useEftSzie = 1;
  float nowL = 0;  // units flown
  bool isRandom = false;
  bool isPlay = false;
  bool isFast = false;
  bool isRun = false;
  /// Characters hit in this flight. Only hits add to it, so its capacity is kept between uses.
  std::vector<eng::Ref<CharacterEntity>> hitList;
  eng::Ref<ActionBarrage> barrage;
  HitAction hitAction;
  eng::Ref<eng::SceneObject> rotTarget;
  eng::Vec3 rotSpeed;  // degrees per second
  std::string endEft;
  std::string tailPar;
  std::vector<eng::Vec3> tailDir;  // Euler angles of the trail: entry 0 for dir 0, entry 1 otherwise
  eng::Ref<eng::SceneObject> tailObj;
  eng::Ref<ActionCreateEFT> actionCreateEFT;
  eng::Ref<ActionAddBuff> actionAddBuff;
  int passActId = -1;

  /// Prepares a shot for `_self` (required) with its damage and knock-back; `maxCount` goes to
  /// the formation, `isSP` plays it at once.
  void init(CharacterEntity* _self, int maxCount, float _hitDmg, float _power, bool isSP);
  /// The step form: the caster's attack × the skill's pct replaces the handed-down damage and
  /// the shot waits for Play.
  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  /// Starts the flight.
  void Play() override;
  /// One tick of `time` seconds.
  void UpTime(float time, int frameCount) override;
  /// The projectile's own per-frame tick.
  void OnFrame() override;

  /// Locks on `_target` (null locks on nothing, so the next tick ends the shot).
  void SetTarget(eng::SceneObject* _target);
  /// Scales the thickness, the hit effect and the object by `_size`; x follows the caster's facing.
  void UpSize(float _size);
  void UpHitAction(HitAction _hitAction) { hitAction = std::move(_hitAction); }

  /// Ends the flight: the first end of a returning shot turns it back instead.
  void End(bool isApply, bool isWall);
  void Move(float time, float dir, bool isHitOnley);
  /// Tests the way from `origin` to `pos`; true when something stopped or took the shot.
  bool HitCheck(eng::Vec3 origin, eng::Vec3 pos);
  /// Reacts to `hitTarget` met at `pos`; true when the projectile reacted.
  bool Hit(eng::SceneObject* hitTarget, eng::Vec3 pos);
  void HitEFT(bool isHit);
  void BoomHit(bool isShowEft);

 private:
  bool IsEnemyOfCaster(const CharacterEntity& c) const;
  // Hit action 2001: by its chance C, marks `c` to take more damage (A) for B seconds.
  void MarkTarget(CharacterEntity& c, CharacterEntity* caster);
  bool InHitList(const CharacterEntity* c) const;
  void ReturnToPool();
  int casterTeam_ = 0;               // the caster's team at init, for a caster destroyed mid-flight
  bool casterWasPlayer_ = false;     // ditto, for the player's treasure effects
  std::uint32_t useGeneration_ = 0;  // the pool's use count of this object at init
  bool endInvoked_ = false;          // the last End invoked the continuation
  bool ramping_ = false;             // a return ramp is under way
  float rampFullSpeed_ = 0;          // the speed that ramp leads back to
};
