#pragma once
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/skills/action_base.hpp"

class ActionParticleCollision;

/// The effect spawner: spawns `createCount` effects in waves of `onceCrateCount`, `createCD`
/// seconds apart, around the caster, the first target, its own object or spread left and right
/// of it, optionally snapped to the floor. Effects carrying a projectile are armed and fired;
/// others get an EffectAutoReturn. Advances at the end of the tick whose wave reaches
/// `createCount`. A projectile also drives one on its own object (init, and one tick at its end).
///
/// With `isTarget` and no target handed down, the step spawns nothing, logs a content error and
/// advances at its first tick.
class ActionCreateEFT : public ActionBase {
 public:
  int countIndex = -1;        // slot replacing createCount (player caster)
  int disIndex = -1;          // carried by templates; not read
  int randomRangeIndex = -1;  // slot scaling the random box (player caster)
  std::string EFTName;
  bool isTarget = false;
  bool isBullet = false;
  bool isRot = false;
  bool isFindFloor = false;
  bool isUseTarget = true;
  bool isLeftaRight = false;
  int onceCrateCount = 1;
  eng::Vec3 rotA, rotB;  // world Euler angles facing right / left
  eng::Vec3 randomMax, randomMin;
  float minRangDis = 0;
  eng::Vec3 randomEulMax, randomEulMin;
  eng::Vec3 offset;
  eng::Vec3 disOffset;
  int createCount = 1;
  float createCD = 0.1f;  // seconds between waves
  eng::Ref<ActionParticleCollision> actionParticleCollision;
  int nowCount = 0;
  float nowCD = 0;
  eng::Vec3 useRandomMax, useRandomMin;
  eng::Vec3 selfPos;
  int sizeIndex = -1;
  eng::Vec3 childSize;
  eng::Vec3 parentSize{1, 1, 1};
  eng::Vec3 sefSize;
  eng::Vec3 targetPos;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;

 private:
  void SpawnOne(bool facingRight);
  bool noTarget_ = false;  // isTarget without a target: nothing spawns
};
