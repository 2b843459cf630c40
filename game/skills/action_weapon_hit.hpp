#pragma once
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/combat/damage_type.hpp"
#include "game/skills/action_base.hpp"

namespace eng {
class Collider;
}

/// Turns the trigger collider on its object into a hit box for `time` seconds: one hit per
/// enemy, or (`isLoopHit`) repeated hits on every enemy inside each `loopHitCD` seconds. Damage
/// is the caster's attack times the skill's pct, with the skill's knock-back. Advances when its
/// time is up.
class ActionWeaponHit : public ActionBase {
 public:
  DamageType damageType = DamageType::Melee;
  float time = 0.2f;  // seconds the hit box is live
  float nowTime = 0;
  bool isHold = true;  // false: detached from its parent at init
  bool isNrmAtk = true;
  bool isLoopHit = false;
  float loopHitCD = 0;
  float nowLoopHitCD = 0;  // kept across runs
  std::vector<eng::Ref<CharacterEntity>> hitList;
  std::vector<eng::Ref<CharacterEntity>> inList;
  bool isRun = false;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float dt, int frameCount) override;
  /// A trigger contact with `other` while live.
  void Hit(eng::Collider& other);
  void OnTriggerBegin(eng::Collider& other) override { Hit(other); }
  void OnTriggerStay(eng::Collider& other) override { Hit(other); }
  /// The leaving character stops taking repeated hits; it is the same character Hit resolved
  /// (on the collider's object or its parent), so a body collider on a child is let go too.
  void OnTriggerEnd(eng::Collider& other) override;

 private:
  void Strike(CharacterEntity& c);
  bool nudged_ = false;  // the Play nudge has not been undone yet
  eng::Vec3 restPosition_;
};
