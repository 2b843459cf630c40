#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics.hpp"
#include "game/combat/damage_type.hpp"
#include "game/skills/action_base.hpp"

/// A horizontal beam from the step's own object, the way the caster faces, for `showTime`
/// seconds: it hits the first living enemy in its path every `hitTime` (the beam's time spread
/// over `hitCount` hits; 0 hits once) and stretches its effect to that enemy or the first wall.
/// The object leaves its parent while the beam shows and rejoins it when the run ends, so the
/// beam goes back to the pool with its skill.
class ActionLaser : public ActionBase {
 public:
  int rngIndex = -1;  // slot replacing `range` for the player
  int hitIndex = -1;  // slot replacing `hitCount` for the player, truncated
  DamageType damageType = DamageType::Ninjutsu;
  float power = 0.2f;
  float shake = 0;
  float range = 1;
  int hitCount = 10;
  float showTime = 1;
  eng::Vec3 eftSize;  // beam scale per unit of length; a zero axis keeps the child's own
  eng::Ref<eng::SceneObject> eftObj;
  eng::Ref<eng::SceneObject> endEft;
  eng::Vec3 endOffset;  // x mirrored facing left
  float hitTime = 0;
  eng::Vec3 useEftSize;
  float dir = 0;  // 0 facing right, 180 left
  float nowTime = 0;
  float hitCdTime = 0;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;
  /// Casts the beam from `origin`, hits what it may and places the end effect.
  void RayHit(eng::Vec3 origin);
  /// Stretches the beam effect's children to `rng` units.
  void SetSize(float rng);
  /// Rejoins the parent once the run is over (the object is detached, so no other hook sees it).
  void OnFrame() override;

 private:
  void Rejoin();
  std::vector<eng::RayHit> rayHits_;
  eng::Ref<eng::SceneObject> homeParent_;  // where the object sat before init detached it
  eng::Vec3 homeLocalPos_;
  eng::Quat homeLocalRot_;
  eng::Vec3 homeLocalScale_{1, 1, 1};
  bool detached_ = false;
};
