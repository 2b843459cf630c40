#pragma once
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/skills/action_base.hpp"

class ActionAudio;
class ActionHitAct;

/// Marks, hits (through the ActionHitAct on the same object) and sounds every target that its
/// object passes within `range` of, once per play; advances at the first tick, or with
/// `isHitEnd` once something was passed.
class ActionThroughEffects : public ActionBase {
 public:
  bool isHitEnd = false;
  std::string eftPath;
  eng::Vec3 plusPoint;
  float range = 1;
  float delTime = 1;
  bool isRandom = false;
  bool isHit = false;
  bool isAudio = false;
  eng::Ref<ActionAudio> actionAuido;
  eng::Ref<ActionHitAct> hitAct;
  ActionTargets hitList;
  ActionTargets target;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void UpTime(float time, int frameCount) override;
};
