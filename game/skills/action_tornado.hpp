#pragma once
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/combat/damage_type.hpp"
#include "game/skills/action_base.hpp"

/// Tornado columns on the floor (or its own object as one movable tornado) that, for `showTime`
/// seconds, hit the enemies inside `hitRange` every `hitTime` (`hitCount` hits in all) with the
/// caster's attack times the skill's pct and pull the enemies within `towRange` towards them,
/// putting buff 0 on each pulled one. A `hitCount` of 0 or less hits once, at the first tick.
class ActionTornado : public ActionBase {
 public:
  int hitCountIndex = -1;
  int createCountIndex = -1;
  int showTimeIndex = -1;
  int rangeIndex = -1;
  std::string eftName;  // column effect, placed by Play and left to its template
  std::string hitEft;   // effect over each character hit
  bool isFindTagret = false;
  DamageType damageType = DamageType::Ninjutsu;
  float showTime = 1;
  int hitCount = 10;
  int cretaeCount = 0;
  float hitRange = 2;
  float towRange = 6.5f;
  float towPower = 1;  // negative: the interpolated pull
  float minTowRange = 0.2f;
  float yRate = 1;
  eng::Vec3 disOffset;
  bool isSelf = false;
  float moveSpd = 0;
  bool isTowHit = false;
  std::vector<eng::Vec3> posList;
  float showTimeCount = 0;
  float hitTime = 0;
  float hitCD = 0;
  float dir = 0;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;
  /// One tick of one column standing at `pos`.
  void TornadoAction(eng::Vec3 pos);
};
